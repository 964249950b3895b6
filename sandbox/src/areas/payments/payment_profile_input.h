#pragma once
// Validation of a payment profile's write record (the same fourteen fields for create and
// update). Every problem is collected and refused with one 422 naming the fields.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct PaymentProfileInput {
  std::string legalName;
  std::optional<std::int64_t> countryId;
  std::optional<std::int64_t> currencyId;
  std::optional<std::string> contactEmail;
  std::optional<std::string> supportPhone;
  std::optional<std::string> taxNumber;
  std::optional<std::string> registrationNumber;
  std::optional<std::string> registrationDate;  // YYYY-MM-DD, a real date
  std::optional<std::string> legalAddress;
  bool vatApplicable = false;
  bool vatPayer = false;
  std::optional<double> vatRate;
  std::optional<std::string> vatReasonCode;
  std::optional<std::string> vatDisplayText;
};

// Country and currency ids are checked against the lookups in db.
PaymentProfileInput parsePaymentProfile(Db& db, const nlohmann::json& body);
// True for "YYYY-MM-DD" naming a day that exists (leap years included).
bool isCalendarDateText(const std::string& text);
