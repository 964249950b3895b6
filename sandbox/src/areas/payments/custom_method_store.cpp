/*
 * Turns request bodies for custom payment methods into checked values and keeps those methods in
 * custom_payment_methods. The parse functions use no database: they gather problems in a Fields
 * object and throw before a store call is made. CustomMethodStore binds the organizer id into its
 * SQL, so another organizer's method is treated as not found. Rows leave through methodJson, whose
 * keys match the request's, which lets parseCustomMethodChange lay a change over a stored row. add
 * appends to the sort_order sequence and reorder rewrites it.
 */
#include "areas/payments/custom_method_store.h"

#include <set>

#include "areas/payments/block_document.h"
#include "http/api_error.h"
#include "util/time_format.h"
#include "util/validate.h"

using nlohmann::json;

namespace {
// methodJson reads these columns by index, so both must change together. Text appended to this
// string has to start with a space.
constexpr const char* kColumns =
    "SELECT id, title, instructions_text, image_url, is_active, sort_order, updated_at FROM custom_payment_methods";

json methodJson(const Stmt& s) {
  return {{"id", s.integer(0)},
          {"title", s.text(1)},
          {"instructions_text", storedBlockDocument(s.text(2))},
          {"image_url", s.isNull(3) ? json(nullptr) : json(s.text(3))},
          {"is_active", s.integer(4) != 0},
          {"sort_order", s.integer(5)},
          {"updated_at", isoUtc(s.integer(6))}};
}

bool isWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

CustomMethodInput parseCustomMethod(const json& body) {
  Fields f(body);
  CustomMethodInput in;
  if (auto title = f.text("title", TextRule{true, true, 1, 255})) in.title = *title;
  // A body that is not an object has no members to find, so it is refused like one without
  // instructions.
  auto it = body.is_object() ? body.find("instructions_text") : body.end();
  if (it == body.end() || it->is_null()) {
    f.fail("instructions_text", "Write the payment instructions the buyer will follow.");
  } else if (auto document = readBlockDocument(*it); !document) {
    f.fail("instructions_text", "The instructions must be a block document with a list of blocks.");
  } else if (isBlockDocumentEmpty(*document)) {
    f.fail("instructions_text", "The instructions are empty: write how the buyer should pay.");
  } else {
    in.instructions = *document;
  }
  in.imageUrl = f.text("image_url", TextRule{false, true, 0, 2048});
  if (in.imageUrl && !isWebAddress(*in.imageUrl)) f.fail("image_url", "The image must be an http or https address.");
  // A new method is active unless told otherwise. In a change the stored is_active is already
  // merged in, so this default does not switch a method back on.
  in.isActive = f.boolean("is_active", false).value_or(true);
  f.throwIfInvalid();
  return in;
}

CustomMethodInput parseCustomMethodChange(const json& stored, const json& change) {
  if (!change.is_object()) return parseCustomMethod(change);
  json merged = stored;
  // The overlay is shallow: instructions_text is replaced whole, and an explicit null overwrites
  // the stored value, so a null instructions_text is refused. The stored id, sort_order and
  // updated_at come along but are not read.
  for (const auto& [key, value] : change.items()) merged[key] = value;
  return parseCustomMethod(merged);
}

std::vector<std::int64_t> parseCustomMethodOrder(const json& body) {
  Fields f(body);
  std::vector<std::int64_t> order;
  auto it = body.is_object() ? body.find("methods") : body.end();
  if (it == body.end() || !it->is_array()) {
    f.fail("methods", "The order must be a list of payment method ids.");
  } else {
    std::set<std::int64_t> seen;
    for (const auto& v : *it) {
      // Bare ids and objects may be mixed: [4, {id: 2}] gives 4, 2, and a further 4 would fail as
      // a duplicate.
      const json& id = v.is_object() && v.contains("id") ? v["id"] : v;
      if (!id.is_number_integer()) {
        f.fail("methods", "The order must be a list of payment method ids.");
        break;
      }
      if (!seen.insert(id.get<std::int64_t>()).second) {
        f.fail("methods", "The order names a payment method twice.");
        break;
      }
      order.push_back(id.get<std::int64_t>());
    }
  }
  f.throwIfInvalid();
  return order;
}

json CustomMethodStore::list(std::int64_t page, std::int64_t perPage, bool descending, std::int64_t& total) {
  Stmt count(m_db, "SELECT count(*) FROM custom_payment_methods WHERE organizer_id = ?");
  count.with(m_organizer).step();
  total = count.integer(0);
  json out = json::array();
  // id breaks ties between equal sort_order values, so rows do not shift between pages. Page 3
  // with 20 per page skips 40 rows.
  Stmt s(m_db, std::string(kColumns) + " WHERE organizer_id = ? ORDER BY sort_order " +
                   (descending ? "DESC, id DESC" : "ASC, id ASC") + " LIMIT ? OFFSET ?");
  s.with(m_organizer, perPage, (page - 1) * perPage);
  while (s.step()) out.push_back(methodJson(s));
  return out;
}

json CustomMethodStore::method(std::int64_t id) {
  Stmt s(m_db, std::string(kColumns) + " WHERE organizer_id = ? AND id = ?");
  s.with(m_organizer, id);
  if (!s.step()) throw ApiError::notFound("Payment method not found.");
  return methodJson(s);
}

std::int64_t CustomMethodStore::add(const CustomMethodInput& in) {
  // The new method goes last: 1 for the first one, 6 after positions 1, 2 and 5.
  Stmt next(m_db, "SELECT coalesce(max(sort_order), 0) + 1 FROM custom_payment_methods WHERE organizer_id = ?");
  next.with(m_organizer).step();
  Stmt s(m_db,
         "INSERT INTO custom_payment_methods (organizer_id, title, instructions_text, image_url, is_active, sort_order,"
         " created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  s.with(m_organizer, in.title, in.instructions.dump(), in.imageUrl, in.isActive, next.integer(0), m_now, m_now).run();
  return m_db.lastInsertId();
}

void CustomMethodStore::update(std::int64_t id, const CustomMethodInput& in) {
  // Called for its 404: an UPDATE that matches no row would otherwise pass unnoticed.
  method(id);
  // updated_at rises on every update, even within one clock tick: stored 100 with now 100 becomes
  // 101, with now 250 becomes 250.
  Stmt s(m_db,
         "UPDATE custom_payment_methods SET title = ?, instructions_text = ?, image_url = ?, is_active = ?,"
         " updated_at = max(updated_at + 1, ?) WHERE id = ? AND organizer_id = ?");
  s.with(in.title, in.instructions.dump(), in.imageUrl, in.isActive, m_now, id, m_organizer).run();
}

void CustomMethodStore::remove(std::int64_t id) {
  Stmt s(m_db, "DELETE FROM custom_payment_methods WHERE id = ? AND organizer_id = ?");
  s.with(id, m_organizer).run();
  if (m_db.changes() == 0) throw ApiError::notFound("Payment method not found.");
}

void CustomMethodStore::reorder(const std::vector<std::int64_t>& order) {
  std::set<std::int64_t> own;
  Stmt ids(m_db, "SELECT id FROM custom_payment_methods WHERE organizer_id = ?");
  ids.with(m_organizer);
  while (ids.step()) own.insert(ids.integer(0));
  for (auto id : order)
    if (!own.contains(id))
      throw ApiError::invalidField("methods", "The order names payment method " + std::to_string(id) +
                                                  ", which is not one of your payment methods. Nothing was moved.");
  // Equal sizes prove a full list only because the ids are known to be owned and
  // parseCustomMethodOrder has refused duplicates. An order built elsewhere must be free of
  // duplicates too.
  if (order.size() != own.size())
    throw ApiError::invalidField("methods", "The order must name each of your payment methods once.");
  // The caller's write scope holds one transaction: either every position changes or none.
  std::int64_t position = 1;
  for (auto id : order) {
    Stmt s(m_db, "UPDATE custom_payment_methods SET sort_order = ? WHERE id = ? AND organizer_id = ?");
    s.with(position++, id, m_organizer).run();
  }
}
