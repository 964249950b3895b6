/*
 * Reads and writes the custom_fields rows of one event, with the event id in every statement.
 * Writes look before they act: a missing question or one required question too many throws before
 * the row is touched. Those checks and the write after them are separate statements, so the
 * caller's transaction has to hold them together.
 */
#include "areas/custom_fields/custom_field_store.h"

#include <set>

#include "http/api_error.h"

using nlohmann::json;

namespace {
// fieldJson reads these columns by index, 0 to 5, so a change of their order must be made there
// too.
constexpr const char* kColumns = "SELECT id, label, type, required, options, is_active FROM custom_fields";

json fieldJson(const Stmt& s) {
  json options = nullptr;
  if (!s.isNull(4)) {
    // With these arguments parse returns a discarded value instead of throwing, so unreadable text
    // yields null options and the list still loads.
    auto parsed = json::parse(s.text(4), nullptr, false);
    if (parsed.is_array()) options = parsed;
  }
  return {{"id", s.integer(0)}, {"label", s.text(1)},
          {"type", s.text(2)},  {"required", s.integer(3) != 0},
          {"options", options}, {"is_active", s.integer(5) != 0}};
}

std::optional<std::string> optionsText(const CustomFieldInput& in) {
  if (!in.options) return std::nullopt;
  return json(*in.options).dump();
}
}  // namespace

json CustomFieldStore::list() {
  json out = json::array();
  // The id settles ties between equal positions, which keeps the order stable.
  Stmt s(m_db, std::string(kColumns) + " WHERE event_id = ? ORDER BY sort_order, id");
  s.with(m_event);
  while (s.step()) out.push_back(fieldJson(s));
  return out;
}

json CustomFieldStore::field(std::int64_t fieldId) {
  Stmt s(m_db, std::string(kColumns) + " WHERE event_id = ? AND id = ?");
  s.with(m_event, fieldId);
  if (!s.step()) throw ApiError::notFound("Question not found.");
  return fieldJson(s);
}

json CustomFieldStore::writeBody(std::int64_t fieldId) {
  auto body = field(fieldId);
  // What remains has the member names parseCustomField reads, so it can be merged and parsed as a
  // request body.
  body.erase("id");
  return body;
}

void CustomFieldStore::requireField(std::int64_t fieldId) {
  Stmt s(m_db, "SELECT 1 FROM custom_fields WHERE id = ? AND event_id = ?");
  s.with(fieldId, m_event);
  if (!s.step()) throw ApiError::notFound("Question not found.");
}

void CustomFieldStore::checkRequiredLimit(const CustomFieldInput& in, std::optional<std::int64_t> exceptId) {
  if (!in.required) return;
  // An added question passes no id, and IS NOT NULL holds for every row, so all required ones
  // count, inactive ones included. An update leaves its own row out: with two required questions,
  // saving one of them again counts 1 and passes, while adding a third counts 2 and is refused.
  Stmt s(m_db, "SELECT count(*) FROM custom_fields WHERE event_id = ? AND required = 1 AND id IS NOT ?");
  s.with(m_event, exceptId).step();
  if (s.integer(0) >= kMaxRequiredCustomFields)
    throw ApiError::invalidField(
        "required", "No more than " + std::to_string(kMaxRequiredCustomFields) + " required questions per event.");
}

std::int64_t CustomFieldStore::add(const CustomFieldInput& in) {
  checkRequiredLimit(in, std::nullopt);
  // The first question gets position 1. Taking the maximum rather than the row count avoids
  // repeats after a delete: with 1 and 3 left, the next is 4.
  Stmt next(m_db, "SELECT coalesce(max(sort_order), 0) + 1 FROM custom_fields WHERE event_id = ?");
  next.with(m_event).step();
  auto sort = next.integer(0);
  Stmt s(m_db,
         "INSERT INTO custom_fields (event_id, label, type, required, options, is_active, sort_order)"
         " VALUES (?, ?, ?, ?, ?, ?, ?)");
  s.with(m_event, in.label, in.type, in.required ? 1 : 0, optionsText(in), in.isActive ? 1 : 0, sort).run();
  return m_db.lastInsertId();
}

void CustomFieldStore::update(std::int64_t fieldId, const CustomFieldInput& in) {
  requireField(fieldId);
  checkRequiredLimit(in, fieldId);
  // sort_order is not set here; an existing question moves only through reorder.
  Stmt s(m_db,
         "UPDATE custom_fields SET label = ?, type = ?, required = ?, options = ?, is_active = ?"
         " WHERE id = ? AND event_id = ?");
  s.with(in.label, in.type, in.required ? 1 : 0, optionsText(in), in.isActive ? 1 : 0, fieldId, m_event).run();
}

void CustomFieldStore::remove(std::int64_t fieldId) {
  requireField(fieldId);
  Stmt s(m_db, "DELETE FROM custom_fields WHERE id = ? AND event_id = ?");
  s.with(fieldId, m_event).run();
}

void CustomFieldStore::reorder(const std::vector<std::int64_t>& order) {
  std::set<std::int64_t> own;
  Stmt ids(m_db, "SELECT id FROM custom_fields WHERE event_id = ?");
  ids.with(m_event);
  while (ids.step()) own.insert(ids.integer(0));
  // All ids are checked before the first update. Given no repeats, owned ids and an equal count
  // together mean the whole set is named; with repeats, [1, 1] would pass for questions 1 and 2.
  for (auto id : order)
    if (!own.contains(id))
      throw ApiError::invalidField(
          "order", "The order names question " + std::to_string(id) + ", which is not a question of this event.");
  if (order.size() != own.size())
    throw ApiError::invalidField("order", "The order must name every question of the event once.");
  // The caller's write scope holds one transaction: either every position changes or none.
  std::int64_t position = 1;
  // Positions are numbered afresh from 1, so the order [7, 3] gives question 7 position 1 and
  // question 3 position 2.
  for (auto id : order) {
    Stmt s(m_db, "UPDATE custom_fields SET sort_order = ? WHERE id = ? AND event_id = ?");
    s.with(position++, id, m_event).run();
  }
}
