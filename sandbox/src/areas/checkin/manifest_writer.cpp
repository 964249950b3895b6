/*
 * Writes an event's offline manifest as JSON text: the event, its tickets with order, date and
 * check-in state, then the counters and the time. Everything is appended to one string instead of
 * being built as a JSON tree, so commas and closing braces are placed by hand and text from the
 * database must pass through appendJsonString. Values shared by many tickets are kept as finished
 * JSON literals and copied in.
 */
#include "areas/checkin/manifest_writer.h"

#include <charconv>
#include <unordered_map>

#include "areas/checkin/checkin_store.h"
#include "core/business_constants.h"
#include "util/time_format.h"

void appendJsonString(std::string& out, std::string_view text) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  // Copy runs of plain characters at once; only quotes, backslashes and control characters
  // need escapes.
  std::size_t run = 0;
  // Everything before run is already written. For a"b the quote at index 1 copies the a, writes
  // the escape and moves run to 2; the b follows after the loop.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // be taken for control characters.
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

namespace {

void appendInt(std::string& out, std::int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room and its error code is not needed.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

void appendNumber(std::string& out, double v) {
  char buf[32];
  // Without a precision this writes the shortest text that reads back as the same double, with a
  // point whatever the locale: 12.5 stays 12.5 and 20.0 becomes 20.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

void appendOptText(std::string& out, const Stmt& s, int col) {
  if (s.isNull(col))
    out += "null";
  else
    appendJsonString(out, s.text(col));
}

}  // namespace

// Runs several separate queries and takes the counters ready-made, so the caller must hold one
// read transaction around both for them to agree.
std::string manifestEnvelope(Db& db, const ManifestEvent& event, const nlohmann::json& stats, std::int64_t now) {
  // Already a JSON literal, either null or a quoted code, so it can be appended to each ticket as
  // it is.
  std::string currency = "null";
  {
    Stmt c(db, "SELECT cur.code FROM events e JOIN currencies cur ON cur.id = e.currency_id WHERE e.id = ?");
    c.with(event.id);
    if (c.step()) {
      currency.clear();
      appendJsonString(currency, c.text(0));
    }
  }
  Stmt count(db, "SELECT count(*) FROM tickets WHERE event_id = ?");
  count.with(event.id).step();

  std::string out;
  // Only a size estimate to avoid repeated growth: 1000 tickets reserve 360,512 bytes. Cancelled
  // tickets are counted though not written, and the string still grows if the guess is too low.
  out.reserve(static_cast<std::size_t>(count.integer(0)) * 360 + 512);
  out += R"({"success":true,"data":{"event":{"uuid":)";
  appendJsonString(out, event.uuid);
  out += R"(,"name":)";
  appendJsonString(out, event.name);
  out += R"(},"tickets":[)";

  // The tickets the door may meet, with their state: the client decides refunded, admitted
  // and unpaid tickets locally, and leaves the last to the service. Cancelled tickets are
  // left out, so offline they are unknown codes, refused as the service refuses them; the
  // condition is the service's own (CheckinStore::judge): a refund is reported as a refund
  // even though it cancels the ticket as well.
  Stmt s(
      db,
      "SELECT t.id, t.code, t.category_id, tc.name, t.price, o.id, o.signature, o.number, o.status_id, b.name, b.email,"
      " t.event_date_id, d.date_start, c.id, c.checked_in_at"
      " FROM tickets t"
      " LEFT JOIN ticket_categories tc ON tc.id = t.category_id"
      " LEFT JOIN orders o ON o.id = t.order_id"
      " LEFT JOIN buyers b ON b.id = o.buyer_id"
      " LEFT JOIN event_dates d ON d.id = t.event_date_id"
      " LEFT JOIN checkins c ON c.ticket_id = t.id AND c.reverted_at IS NULL"
      " WHERE t.event_id = ?1 AND (o.status_id IS " SQL_ORDER_REFUNDED
      " OR (t.is_cancelled = 0 AND o.status_id IS NOT " SQL_ORDER_CANCELLED
      "))"
      " ORDER BY t.id");
  // IS and IS NOT in the condition treat a missing order as an ordinary value. With a plain
  // inequality the null status of a guest-list ticket would make the test null and drop the
  // ticket.
  s.with(event.id);
  std::unordered_map<std::int64_t, std::string> categoryNames;  // id -> JSON string literal
  std::unordered_map<std::int64_t, std::string> dateStarts;     // id -> JSON string literal
  bool first = true;
  while (s.step()) {
    if (!first) out += ',';
    first = false;
    out += R"({"id":)";
    appendInt(out, s.integer(0));
    out += R"(,"code":)";
    appendJsonString(out, s.text(1));
    out += R"(,"category_name":)";
    if (s.isNull(2)) {
      out += "\"\"";
    } else {
      // try_emplace adds an empty entry only for a new id, so each category name is parsed and
      // escaped once, however many tickets share it.
      auto [it, added] = categoryNames.try_emplace(s.integer(2));
      if (added) appendJsonString(it->second, categoryDisplayName(s.text(3)));
      out += it->second;
    }
    out += R"(,"price":)";
    if (s.isNull(4))
      out += "null";
    else
      appendNumber(out, s.real(4));
    out += R"(,"currency_code":)";
    out += currency;
    out += R"(,"order":)";
    if (s.isNull(5)) {
      out += "null";
    } else {
      auto status = s.integer(8);
      out += R"({"signature":)";
      appendJsonString(out, s.text(6));
      out += R"(,"number":)";
      appendJsonString(out, s.text(7));
      out += R"(,"status_id":)";
      appendInt(out, status);
      out += status == kOrderRefunded ? R"(,"is_refunded":true)" : R"(,"is_refunded":false)";
      out += R"(,"buyer":{"name":)";
      appendOptText(out, s, 9);
      out += R"(,"email":)";
      appendOptText(out, s, 10);
      out += "}}";
    }
    out += R"(,"calendar":)";
    // A date id whose row was not found by the join is written as null too, since there is no
    // start to give.
    if (s.isNull(11) || s.isNull(12)) {
      out += "null";
    } else {
      auto [it, added] = dateStarts.try_emplace(s.integer(11));
      if (added) appendJsonString(it->second, isoUtc(s.integer(12)));
      out += R"({"id":)";
      appendInt(out, s.integer(11));
      out += R"(,"date_start":)";
      out += it->second;
      out += '}';
    }
    out += R"(,"checkin":)";
    if (s.isNull(13)) {
      // The last brace in either branch closes the ticket object, not the check-in.
      out += "null}";
    } else {
      out += R"({"id":)";
      appendInt(out, s.integer(13));
      out += R"(,"checked_in_at":)";
      appendJsonString(out, isoUtc(s.integer(14)));
      out += "}}";
    }
  }
  out += R"(],"stats":)";
  // Inserted unquoted, as dump() already yields a complete JSON object.
  out += stats.dump();
  out += R"(,"synced_at":)";
  appendJsonString(out, isoUtc(now));
  out += "}}";
  return out;
}
