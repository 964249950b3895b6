/*
 * Reads the JSON bodies for dates and ticket categories into the inputs of the schedule store.
 * Problems are recorded in one Fields object and thrown together at the end, before a result is
 * returned.
 */
#include "areas/schedule/schedule_input.h"

#include <regex>

#include "areas/events/event_input.h"
#include "util/time_format.h"
#include "util/validate.h"

using nlohmann::json;

SlotInput parseSlot(const json& body) {
  Fields f(body);
  SlotInput slot;
  slot.name = f.text("name", TextRule{false, true, 0, 100});
  auto readTime = [&](const char* name) -> std::optional<std::int64_t> {
    auto text = f.text(name, TextRule{true, true, 0, 64});
    if (!text) return std::nullopt;
    auto t = parseIsoDateTime(*text);
    if (!t) f.fail(name, std::string("The ") + name + " must be an ISO 8601 date and time.");
    return t;
  };
  auto start = readTime("date_start"), end = readTime("date_end");
  // Compared only when both times could be read; a date may end at the moment it starts.
  if (start && end && *end < *start) f.fail("date_end", "The date_end must not be before the date_start.");
  slot.visible = f.boolean("visible", false).value_or(true);
  slot.capacity = f.integer("capacity", false);
  if (slot.capacity && *slot.capacity < 0) f.fail("capacity", "The capacity must be 0 or more.");
  f.throwIfInvalid();
  // Both times are required, so they hold values once throwIfInvalid has let the body pass;
  // dereferencing them earlier could hit an empty optional.
  slot.start = *start;
  slot.end = *end;
  return slot;
}

CategoryInput parseCategory(const json& body, bool creating) {
  Fields f(body);
  CategoryInput c;
  // A member that was not sent stays unset, which tells updateCategory to leave its column alone.
  if (creating || f.present("name")) c.name = f.text("name", TextRule{true, true, 1, 100});
  if (f.present("color")) {
    static const std::regex hex("^#[0-9A-Fa-f]{6}$");
    auto color = f.text("color", TextRule{false, true, 0, 7});
    if (color && !std::regex_match(*color, hex)) f.fail("color", "The color must be a hex colour such as #185FA5.");
    // Wraps the optional in another: the outer one says the colour was sent, the inner one may be
    // empty to clear it.
    c.color = color;
  }
  if (f.present("price")) c.price = readPrice(f, "price");
  if (f.present("quantity")) {
    auto q = f.integer("quantity", false);
    if (q && *q < 0) f.fail("quantity", "The quantity must be 0 or more.");
    c.quantity = q;
  }
  f.throwIfInvalid();
  return c;
}
