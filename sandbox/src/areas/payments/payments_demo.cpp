/*
 * Fills the demo organizer's payments area by writing rows directly, without the parsers and
 * stores that requests go through. One profile is complete enough to be sold through and gets two
 * of its three legal pages; the other has neither country nor currency, so its status reads as
 * draft. An event is then pointed at the first profile, and two custom methods are added, one
 * active and one not.
 */
#include "areas/payments/payments_demo.h"

#include <nlohmann/json.hpp>

namespace {
// Block ids count from demo-1 within each document, so they repeat between documents.
std::string paragraphs(std::initializer_list<const char*> texts) {
  nlohmann::json blocks = nlohmann::json::array();
  int n = 0;
  for (const char* text : texts)
    blocks.push_back({{"id", "demo-" + std::to_string(++n)}, {"type", "paragraph"}, {"data", {{"text", text}}}});
  return nlohmann::json{{"time", 1750000000000}, {"version", "2.28.2"}, {"blocks", blocks}}.dump();
}

// Only the name, country, currency and email vary; the tax, address and VAT values are the same
// for each profile added.
std::int64_t addProfile(DemoSeed& seed, const char* name, std::optional<std::int64_t> country,
                        std::optional<std::int64_t> currency, std::optional<std::string> email) {
  Stmt s(seed.db,
         "INSERT INTO payment_profiles (organizer_id, legal_name, country_id, default_currency_id, contact_email,"
         " tax_number, registration_date, legal_address, vat_applicable, vat_payer, vat_rate, vat_reason_code,"
         " vat_display_text, created_at, updated_at) VALUES (?, ?, ?, ?, ?, '109876543', '2019-03-14',"
         " 'Knez Mihailova 10, 11000 Belgrade', 1, 1, 20, 'STANDARD', 'VAT 20% included', ?, ?)");
  s.with(seed.organizerId, name, country, currency, email, seed.now, seed.now).run();
  return seed.db.lastInsertId();
}
}  // namespace

void seedPaymentsDemo(DemoSeed& seed) {
  // The ids are written without the lookup that parsePaymentProfile makes, so they must match rows
  // in countries and currencies for the joined name and code to appear.
  auto main = addProfile(seed, "Zentia Events d.o.o.", 1, 3, "finance@zentia.test");
  addProfile(seed, "Zentia Touring GmbH", std::nullopt, std::nullopt, std::nullopt);
  Stmt page(seed.db,
            "INSERT INTO payment_profile_pages (profile_id, page_type, title, content, has_content, updated_at)"
            " VALUES (?, ?, ?, ?, 1, ?)");
  page.with(main, "offer", "Public offer agreement",
            paragraphs({"By buying a ticket the buyer accepts this agreement.",
                        "The organizer holds the event at the date and place given on the ticket."}),
            seed.now)
      .run();
  // The statement is reset before it is bound and run again for the next page.
  page.reset();
  page.with(main, "refund", "Refund policy",
            paragraphs({"Tickets can be returned up to 7 days before the event for a full refund."}), seed.now)
      .run();

  // The event is found by name and must already be seeded; otherwise no row matches and the
  // profile stays unused, without an error.
  Stmt used(seed.db,
            "UPDATE events SET payment_profile_id = ? WHERE organizer_id = ? AND name = 'Tech Meetup Belgrade'");
  used.with(main, seed.organizerId).run();

  Stmt method(seed.db,
              "INSERT INTO custom_payment_methods (organizer_id, title, instructions_text, image_url, is_active,"
              " sort_order, created_at, updated_at) VALUES (?, ?, ?, NULL, ?, ?, ?, ?)");
  method
      .with(seed.organizerId, "Bank transfer",
            paragraphs({"Transfer the order total to account 160-0000000012345-67 and put the order number in the "
                        "payment reference."}),
            1, 1, seed.now, seed.now)
      .run();
  method.reset();
  // The 0 and 2 are is_active and sort_order: this method is listed second and switched off.
  method
      .with(seed.organizerId, "Cash at the box office",
            paragraphs({"Pay in cash at the box office, weekdays 10:00-18:00."}), 0, 2, seed.now, seed.now)
      .run();
}
