/*
 * Keeps the dates and ticket categories of one event, the one whose id the store was given. Reads
 * go through a shared column list and a matching function that builds the JSON by column position.
 * Writes first check that the row belongs to the event and may still be changed, and throw an
 * ApiError otherwise. Checks and writes are separate statements, so the caller should run them in
 * one transaction.
 */
#include "areas/schedule/schedule_store.h"

#include <cmath>

#include "core/business_constants.h"
#include "http/api_error.h"
#include "util/time_format.h"

using nlohmann::json;

namespace {
// slotJson reads these columns by number, so a new one belongs at the end or the numbers there
// must change too. Column 6 tells whether an item of a paid order uses the date.
constexpr const char* kSlotColumns =
    "SELECT d.id, d.name, d.date_start, d.date_end, d.capacity, d.visible,"
    " EXISTS (SELECT 1 FROM order_items i JOIN orders o ON o.id = i.order_id"
    "   WHERE i.event_date_id = d.id AND o.status_id = " SQL_ORDER_PAID
    ")"
    " FROM event_dates d";

json slotJson(const Stmt& s) {
  return {{"id", s.integer(0)},
          {"name", s.isNull(1) ? json(nullptr) : json(s.text(1))},
          {"date_start", isoUtc(s.integer(2))},
          {"date_end", isoUtc(s.integer(3))},
          {"capacity", s.isNull(4) ? json(nullptr) : json(s.integer(4))},
          {"visible", s.integer(5) != 0},
          {"has_paid_orders", s.integer(6) != 0}};
}

// categoryJson depends on this order. Columns 7 and 8 count and sum only tickets of paid orders;
// coalesce turns the NULL that sum gives for no rows into 0.
constexpr const char* kCategoryColumns =
    "SELECT c.id, c.key, c.name, c.price, c.quantity, c.color, c.is_system,"
    " (SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id WHERE t.category_id = c.id AND o.status_id "
    "= " SQL_ORDER_PAID
    "),"
    " (SELECT coalesce(sum(t.price), 0) FROM tickets t JOIN orders o ON o.id = t.order_id"
    "   WHERE t.category_id = c.id AND o.status_id = " SQL_ORDER_PAID
    ")"
    " FROM ticket_categories c";

json categoryJson(const Stmt& s) {
  // A name stored as a JSON object is a language map; anything else is plain text.
  auto text = s.text(2);
  json name = text;
  // The parse is told not to throw and marks bad text as discarded, which is not an object. So
  // {"en":"Adult"} becomes a map, while {VIP} stays the text it was.
  if (!text.empty() && text.front() == '{') {
    auto parsed = json::parse(text, nullptr, false);
    if (parsed.is_object()) name = parsed;
  }
  return {{"id", s.integer(0)},
          {"key", s.text(1)},
          {"name", name},
          {"price", s.isNull(3) ? json(nullptr) : json(s.real(3))},
          {"quantity", s.isNull(4) ? json(nullptr) : json(s.integer(4))},
          {"sold", s.integer(7)},
          {"revenue", std::round(s.real(8) * 100) / 100},
          {"color", s.isNull(5) ? json(nullptr) : json(s.text(5))},
          {"is_system", s.integer(6) != 0}};
}
}  // namespace

json ScheduleStore::slots() {
  json out = json::array();
  // Dates that start together are ordered by id, so the list does not shuffle between calls.
  Stmt s(m_db, std::string(kSlotColumns) + " WHERE d.event_id = ? ORDER BY d.date_start, d.id");
  s.with(m_event);
  while (s.step()) out.push_back(slotJson(s));
  return out;
}

json ScheduleStore::slot(std::int64_t slotId) {
  // Asking for the event as well as the id makes a date of another event a 404.
  Stmt s(m_db, std::string(kSlotColumns) + " WHERE d.event_id = ? AND d.id = ?");
  s.with(m_event, slotId);
  if (!s.step()) throw ApiError::notFound("Date not found.");
  return slotJson(s);
}

std::int64_t ScheduleStore::addSlot(const SlotInput& in) {
  Stmt s(m_db,
         "INSERT INTO event_dates (event_id, name, date_start, date_end, capacity, visible) VALUES (?, ?, ?, ?, ?, ?)");
  s.with(m_event, in.name, in.start, in.end, in.capacity, in.visible).run();
  // Must directly follow the insert, as another one on this connection would replace the id.
  return m_db.lastInsertId();
}

void ScheduleStore::requireSlot(std::int64_t slotId) {
  Stmt s(m_db, "SELECT 1 FROM event_dates WHERE id = ? AND event_id = ?");
  s.with(slotId, m_event);
  if (!s.step()) throw ApiError::notFound("Date not found.");
}

// Looks at the date id alone, so callers run requireSlot first to tie it to the event.
bool ScheduleStore::slotHasPaidOrders(std::int64_t slotId) {
  Stmt s(m_db,
         "SELECT 1 FROM order_items i JOIN orders o ON o.id = i.order_id WHERE i.event_date_id = ? AND o.status_id "
         "= " SQL_ORDER_PAID);
  s.with(slotId);
  return s.step();
}

void ScheduleStore::updateSlot(std::int64_t slotId, const SlotInput& in) {
  // Goes first so that an unknown date answers 404 and not a complaint about orders.
  requireSlot(slotId);
  if (slotHasPaidOrders(slotId))
    throw ApiError(422, "date_has_paid_orders", "This date has paid orders and can no longer be changed.");
  // Replaces the whole row: a name or capacity left out of the body is stored as NULL, not kept.
  Stmt s(m_db,
         "UPDATE event_dates SET name = ?, date_start = ?, date_end = ?, capacity = ?, visible = ? WHERE id = ? AND "
         "event_id = ?");
  s.with(in.name, in.start, in.end, in.capacity, in.visible, slotId, m_event).run();
}

void ScheduleStore::deleteSlot(std::int64_t slotId) {
  requireSlot(slotId);
  if (slotHasPaidOrders(slotId))
    throw ApiError(422, "date_has_paid_orders", "This date has paid orders and cannot be deleted.");
  // Catches what the paid check lets through: a ticket or an order item of any status, such as one
  // in a pending order, still refers to the date and blocks its removal. ?1 is bound once and used
  // in both halves.
  Stmt used(m_db,
            "SELECT 1 FROM tickets WHERE event_date_id = ?1 UNION ALL SELECT 1 FROM order_items WHERE event_date_id = "
            "?1 LIMIT 1");
  used.with(slotId);
  if (used.step()) throw ApiError(422, "date_has_tickets", "This date has orders or tickets and cannot be deleted.");
  Stmt s(m_db, "DELETE FROM event_dates WHERE id = ? AND event_id = ?");
  s.with(slotId, m_event).run();
}

json ScheduleStore::categories() {
  json out = json::array();
  Stmt s(m_db, std::string(kCategoryColumns) + " WHERE c.event_id = ? ORDER BY c.sort_order, c.id");
  s.with(m_event);
  while (s.step()) out.push_back(categoryJson(s));
  return out;
}

json ScheduleStore::category(std::int64_t categoryId) {
  Stmt s(m_db, std::string(kCategoryColumns) + " WHERE c.event_id = ? AND c.id = ?");
  s.with(m_event, categoryId);
  if (!s.step()) throw ApiError::notFound("Ticket category not found.");
  return categoryJson(s);
}

std::int64_t ScheduleStore::addCategory(const CategoryInput& in) {
  // One past the highest position in the event: with 3 as the highest, the new category gets
  // position 4 and the key category-4. In an event without categories, coalesce makes it 1.
  Stmt next(m_db, "SELECT coalesce(max(sort_order), 0) + 1 FROM ticket_categories WHERE event_id = ?");
  next.with(m_event).step();
  auto sort = next.integer(0);
  Stmt s(m_db,
         "INSERT INTO ticket_categories (event_id, key, name, price, quantity, color, is_system, sort_order)"
         " VALUES (?, 'category-' || ?, ?, ?, ?, ?, 0, ?)");
  // price, quantity and color are optionals inside optionals. value_or(std::nullopt) flattens
  // them, so a member that was not sent and one sent empty both become NULL.
  s.with(m_event, sort, in.name.value_or(""), in.price.value_or(std::nullopt), in.quantity.value_or(std::nullopt),
         in.color.value_or(std::nullopt), sort)
      .run();
  return m_db.lastInsertId();
}

// Throws for a category that is unknown, belongs to another event or is a system one; the only
// value it returns is true, so callers need not look at it.
bool ScheduleStore::requireEditableCategory(std::int64_t categoryId) {
  Stmt s(m_db, "SELECT is_system FROM ticket_categories WHERE id = ? AND event_id = ?");
  s.with(categoryId, m_event);
  if (!s.step()) throw ApiError::notFound("Ticket category not found.");
  if (s.integer(0) != 0)
    throw ApiError(422, "system_category", "The standard ticket category cannot be changed or deleted.");
  return true;
}

void ScheduleStore::updateCategory(std::int64_t categoryId, const CategoryInput& in) {
  requireEditableCategory(categoryId);
  // Runs one UPDATE for each member that was sent. The value is auto because the text, price and
  // quantity columns take different types.
  auto set = [&](const char* sql, auto value) {
    Stmt s(m_db, sql);
    s.with(value, categoryId, m_event).run();
  };
  if (in.name) set("UPDATE ticket_categories SET name = ? WHERE id = ? AND event_id = ?", *in.name);
  // The outer optional decides whether the column is touched; an empty inner one writes NULL. A
  // body with only a name leaves color, price and quantity alone, and an empty body updates
  // nothing.
  if (in.color) set("UPDATE ticket_categories SET color = ? WHERE id = ? AND event_id = ?", *in.color);
  if (in.price) set("UPDATE ticket_categories SET price = ? WHERE id = ? AND event_id = ?", *in.price);
  if (in.quantity) set("UPDATE ticket_categories SET quantity = ? WHERE id = ? AND event_id = ?", *in.quantity);
}

void ScheduleStore::deleteCategory(std::int64_t categoryId) {
  // Settles that the category is this event's and not a system one, so the usage query below can
  // go by its id alone.
  requireEditableCategory(categoryId);
  // Tickets and order items both refer to a category, and either one blocks the deletion whatever
  // the status of its order. One row is enough to decide, hence the limit.
  Stmt used(m_db,
            "SELECT 1 FROM tickets WHERE category_id = ?1 UNION ALL SELECT 1 FROM order_items WHERE category_id = ?1 "
            "LIMIT 1");
  used.with(categoryId);
  if (used.step())
    throw ApiError(422, "category_has_tickets", "This category has orders or tickets and cannot be deleted.");
  Stmt s(m_db, "DELETE FROM ticket_categories WHERE id = ? AND event_id = ?");
  s.with(categoryId, m_event).run();
}
