/*
 * Keeps the media rows of one event in event_media and records description images in a table of
 * their own. The rows hold names, addresses and sizes, while the file contents are not touched
 * here. Every CardMediaStore query is tied to the event given at construction, and sort_order,
 * which add and reorder write, decides the order in which cardMediaJson lists the items.
 */
#include "areas/media/card_media_store.h"

#include <algorithm>

#include "http/api_error.h"

using nlohmann::json;

json cardMediaJson(Db& db, std::int64_t eventId) {
  // The id breaks ties, so rows with an equal sort_order still come out in a fixed order.
  Stmt s(db, "SELECT id, url, mime_type, sort_order FROM event_media WHERE event_id = ? ORDER BY sort_order, id");
  s.with(eventId);
  json out = json::array();
  while (s.step())
    out.push_back({{"id", s.integer(0)}, {"url", s.text(1)}, {"mime_type", s.text(2)}, {"sort_order", s.integer(3)}});
  return out;
}

std::int64_t CardMediaStore::count() {
  Stmt s(m_db, "SELECT count(*) FROM event_media WHERE event_id = ?");
  s.with(m_event).step();
  return s.integer(0);
}

json CardMediaStore::add(const NewCardMedia& media, std::int64_t now) {
  // An event without media has no maximum, so coalesce starts it at 0. Otherwise the new item goes
  // one past the highest: after 0 and 2 comes 3, as gaps left by removals are not filled.
  Stmt next(m_db, "SELECT coalesce(max(sort_order) + 1, 0) FROM event_media WHERE event_id = ?");
  next.with(m_event).step();
  auto order = next.integer(0);
  Stmt s(m_db,
         "INSERT INTO event_media (event_id, file_name, url, mime_type, byte_size, sort_order, created_at)"
         " VALUES (?, ?, ?, ?, ?, ?, ?)");
  s.with(m_event, media.fileName, media.url, media.mimeType, media.byteSize, order, now).run();
  return {{"id", m_db.lastInsertId()}, {"url", media.url}, {"mime_type", media.mimeType}, {"sort_order", order}};
}

std::vector<std::int64_t> CardMediaStore::ids() {
  Stmt s(m_db, "SELECT id FROM event_media WHERE event_id = ?");
  s.with(m_event);
  std::vector<std::int64_t> out;
  while (s.step()) out.push_back(s.integer(0));
  return out;
}

// Compares sorted copies, so any permutation passes while a missing, foreign or repeated id fails:
// for 4, 7, 9 the list 9, 4, 7 is accepted and 4, 4, 9 is refused. The check precedes the first
// update, so a refused list changes nothing.
void CardMediaStore::reorder(const std::vector<std::int64_t>& given) {
  auto current = ids();
  auto sortedGiven = given;
  std::sort(sortedGiven.begin(), sortedGiven.end());
  std::sort(current.begin(), current.end());
  if (sortedGiven != current)
    throw ApiError(422, "validation_failed", "The order must list every cover of the event exactly once.",
                   json{{"ids", {"The order must list every cover of the event exactly once."}}});
  Stmt s(m_db, "UPDATE event_media SET sort_order = ? WHERE id = ? AND event_id = ?");
  // The position in the list becomes the sort_order, which also closes gaps. The statement is
  // reset after each run so it can be bound again.
  for (std::size_t i = 0; i < given.size(); ++i) {
    s.with(static_cast<std::int64_t>(i), given[i], m_event).run();
    s.reset();
  }
}

std::string CardMediaStore::remove(std::int64_t mediaId) {
  Stmt find(m_db, "SELECT file_name FROM event_media WHERE id = ? AND event_id = ?");
  find.with(mediaId, m_event);
  if (!find.step()) throw ApiError::notFound("Cover not found.");
  // Read before the delete, since the row is the source of the name that is returned.
  auto name = find.text(0);
  Stmt del(m_db, "DELETE FROM event_media WHERE id = ?");
  del.with(mediaId).run();
  return name;
}

void recordDescriptionImage(Db& db, std::int64_t organizerId, const NewCardMedia& image, std::int64_t now) {
  Stmt s(db,
         "INSERT INTO description_images (organizer_id, file_name, mime_type, byte_size, created_at)"
         " VALUES (?, ?, ?, ?, ?)");
  s.with(organizerId, image.fileName, image.mimeType, image.byteSize, now).run();
}
