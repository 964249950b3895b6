#include "areas/participants/participants_demo.h"

#include <array>

void seedParticipantsDemo(DemoSeed& seed) {
  // Every fifth buyer shares a Telegram handle at checkout.
  Stmt telegram(seed.db,
                "UPDATE buyers SET telegram = '@' || lower(replace(substr(name, 1, instr(name, ' ') - 1), ' ', ''))"
                " || id WHERE organizer_id = ? AND id % 5 = 0 AND name LIKE '% %'");
  telegram.with(seed.organizerId).run();

  // Each order of an event with questions answers them; the sizes and badge names cycle.
  static const std::array<const char*, 4> kSizes = {"S", "M", "L", "XL"};
  Stmt fields(seed.db,
              "SELECT f.id, f.type, f.event_id FROM custom_fields f JOIN events e ON e.id = f.event_id"
              " WHERE e.organizer_id = ? ORDER BY f.id");
  fields.with(seed.organizerId);
  Stmt orders(seed.db,
              "SELECT o.id, coalesce(b.name, '') FROM orders o LEFT JOIN buyers b ON b.id = o.buyer_id"
              " WHERE o.event_id = ? ORDER BY o.id");
  Stmt answer(seed.db, "INSERT INTO order_answers (order_id, custom_field_id, value) VALUES (?, ?, ?)");
  while (fields.step()) {
    const auto fieldId = fields.integer(0);
    const bool choice = fields.text(1) == "single_choice";
    orders.reset();
    orders.with(fields.integer(2));
    std::size_t n = 0;
    while (orders.step()) {
      ++n;
      // The optional badge name is left out now and then, as buyers do.
      if (!choice && n % 3 == 0) continue;
      const auto value = choice ? std::string(kSizes[n % kSizes.size()]) : orders.text(1);
      if (value.empty()) continue;
      answer.reset();
      answer.with(orders.integer(0), fieldId, value).run();
    }
  }
}
