/*
 * Checks a payment profile's request body and turns it into a PaymentProfileInput for the store.
 * parsePaymentProfile reads the fields through one Fields object, looks up country and currency
 * ids in the database, and throws once at the end if anything failed. Only then are the VAT
 * details copied, and only when VAT applies.
 */
#include "areas/payments/payment_profile_input.h"

#include <cmath>

#include "util/validate.h"

using nlohmann::json;

namespace {
bool exists(Db& db, const char* sql, std::int64_t id) {
  Stmt s(db, sql);
  s.with(id);
  return s.step();
}

bool isReasonCode(const std::string& code) {
  return code == "STANDARD" || code == "NOT_APPLICABLE" || code == "EXEMPT" || code == "ZERO_RATE";
}
}  // namespace

bool isCalendarDateText(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // With digits guaranteed here, the std::stoi calls below cannot throw.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return false;
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  // The month range must be settled before month - 1 indexes kDays.
  if (year < 1800 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2024-02-29 passes, as 28 + 1 = 29; 1900-02-29 fails, since 1900 divides by 100 but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

PaymentProfileInput parsePaymentProfile(Db& db, const json& body) {
  Fields f(body);
  PaymentProfileInput in;
  if (auto name = f.text("legal_name", TextRule{true, true, 1, 255})) in.legalName = *name;
  in.countryId = f.integer("country_id", false);
  if (in.countryId && !exists(db, "SELECT 1 FROM countries WHERE id = ?", *in.countryId))
    f.fail("country_id", "The selected country does not exist.");
  in.currencyId = f.integer("default_currency_id", false);
  if (in.currencyId && !exists(db, "SELECT 1 FROM currencies WHERE id = ?", *in.currencyId))
    f.fail("default_currency_id", "The selected currency does not exist.");
  in.contactEmail = f.email("contact_email", false);
  in.supportPhone = f.text("support_phone", TextRule{false, true, 0, 50});
  in.taxNumber = f.text("tax_number", TextRule{false, true, 0, 100});
  in.registrationNumber = f.text("registration_number", TextRule{false, true, 0, 100});
  in.registrationDate = f.text("registration_date", TextRule{false, true, 0, 10});
  if (in.registrationDate && !isCalendarDateText(*in.registrationDate))
    f.fail("registration_date", "The registration date must be a real date written as YYYY-MM-DD.");
  in.legalAddress = f.text("legal_address", TextRule{false, true, 0, 1000});
  in.vatApplicable = f.boolean("vat_applicable", false).value_or(false);
  // The VAT fields go into locals and are checked even when VAT does not apply, so a rate of 120
  // is refused although it would not be kept.
  auto payer = f.boolean("vat_payer", false).value_or(false);
  auto rate = f.number("vat_rate", false);
  // NaN compares false with both bounds, so it needs the isfinite test to be caught.
  if (rate && (!std::isfinite(*rate) || *rate < 0 || *rate > 100))
    f.fail("vat_rate", "The VAT rate must be a percentage from 0 to 100.");
  auto reason = f.text("vat_reason_code", TextRule{false, true, 0, 32});
  if (reason && !isReasonCode(*reason))
    f.fail("vat_reason_code", "The VAT reason code must be STANDARD, NOT_APPLICABLE, EXEMPT or ZERO_RATE.");
  auto display = f.text("vat_display_text", TextRule{false, true, 0, 255});
  f.throwIfInvalid();
  // Without VAT the VAT details mean nothing; they are not kept, as the form sends them.
  if (in.vatApplicable) {
    in.vatPayer = payer;
    in.vatRate = rate;
    in.vatReasonCode = reason;
    in.vatDisplayText = display;
  }
  return in;
}
