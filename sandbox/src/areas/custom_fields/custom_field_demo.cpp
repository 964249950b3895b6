/*
 * Gives the demo organizer's meetup one required choice question and one optional text question,
 * written straight to the table. The meetup is looked up by name, so it must be seeded first;
 * without it, nothing is added.
 */
#include "areas/custom_fields/custom_field_demo.h"

#include <nlohmann/json.hpp>

// Two questions on the demo's meetup, so the checkout questions screen has something to show.
void seedCustomFieldsDemo(DemoSeed& seed) {
  Stmt event(seed.db, "SELECT id FROM events WHERE organizer_id = ? AND name = 'Tech Meetup Belgrade'");
  event.with(seed.organizerId);
  if (!event.step()) return;
  auto eventId = event.integer(0);
  Stmt add(seed.db,
           "INSERT INTO custom_fields (event_id, label, type, required, options, is_active, sort_order)"
           " VALUES (?, ?, ?, ?, ?, 1, ?)");
  // Options are stored as JSON array text, the form the store parses back.
  add.with(eventId, "T-shirt size", "single_choice", 1, nlohmann::json{"S", "M", "L", "XL"}.dump(), 1).run();
  Stmt badge(seed.db,
             "INSERT INTO custom_fields (event_id, label, type, required, options, is_active, sort_order)"
             " VALUES (?, 'Name on the badge', 'short_text', 0, NULL, 1, 2)");
  badge.with(eventId).run();
}
