/*
 * Serves one organizer's reviews: totals, filtered pages, single reviews and the moves between
 * states. publish, reject and respond first read the current status through requireStatus, check
 * that the move is allowed and only then write. Each statement is also bound to m_organizerId, so
 * another organizer's review looks the same as a missing one. list and detail share their columns
 * and JSON builder and therefore answer in one shape.
 */
#include "areas/reviews/review_store.h"

#include <algorithm>
#include <cmath>

#include "http/api_error.h"
#include "util/time_format.h"

using nlohmann::json;

namespace {

// reviewJson reads these by position, 0 to 12, so a column added in the middle shifts the numbers
// there. Queries using the list must name their tables r and e.
constexpr const char* kColumns =
    "r.id, r.rating, r.status, r.customer_name, e.name, e.uuid, r.comment, r.improvement, r.created_at,"
    " r.rejection_reason, r.rejection_comment, r.organizer_response, r.organizer_responded_at";

json optText(const Stmt& s, int col) {
  auto v = s.optText(col);
  return v ? json(*v) : json(nullptr);
}

json reviewJson(const Stmt& s) {
  json customer = s.isNull(3) ? json(nullptr) : json{{"name", s.text(3)}};
  // The left join gives a NULL name when no event matches; the whole event is then null and its
  // uuid is not read.
  json event = s.isNull(4) ? json(nullptr) : json{{"name", s.text(4)}, {"uuid", s.text(5)}};
  return {{"id", s.integer(0)},
          {"rating", s.real(1)},
          {"status", s.text(2)},
          {"customer", customer},
          {"event", event},
          {"comment", optText(s, 6)},
          {"improvement", optText(s, 7)},
          {"created_at", isoUtc(s.integer(8))},
          {"rejection_reason", optText(s, 9)},
          {"rejection_comment", optText(s, 10)},
          {"organizer_response", optText(s, 11)},
          {"organizer_responded_at", isoOrNull(s.optInteger(12))}};
}

}  // namespace

// reject stores whatever reason it is given, so comparing it with this list is up to its caller.
const std::vector<std::string>& reviewRejectionReasons() {
  static const std::vector<std::string> reasons = {"spam", "insult", "not_related", "duplicate", "conflict", "other"};
  return reasons;
}

bool canPublishReview(const std::string& status) {
  return status == "moderated" || status == "draft" || status == "hidden" || status == "rejected";
}

// Narrower than canPublishReview: a rejected review can still be published but not rejected again,
// and a published one can't be rejected.
bool canRejectReview(const std::string& status) {
  return status == "moderated" || status == "draft" || status == "hidden";
}

// Each SUM counts the rows where its condition holds. Over no rows SUM is NULL, which COALESCE
// turns into 0, while the average stays null. Drafts and hidden reviews count only in the total,
// so the other figures need not add up to it.
json ReviewStore::stats() {
  Stmt s(m_db,
         "SELECT COUNT(*), COALESCE(SUM(status = 'moderated'), 0), COALESCE(SUM(status = 'published'), 0),"
         " COALESCE(SUM(status = 'rejected'), 0),"
         " COALESCE(SUM(status = 'published' AND organizer_response IS NULL), 0), AVG(rating)"
         " FROM reviews WHERE organizer_id = ?");
  s.with(m_organizerId);
  s.step();
  // Rounded to two decimals below: 4.3333 becomes 433.33, then 433, then 4.33.
  auto avg = s.optReal(5);
  return {{"total", s.integer(0)},         {"pending", s.integer(1)},
          {"published", s.integer(2)},     {"rejected", s.integer(3)},
          {"need_response", s.integer(4)}, {"avg_rating", avg ? json(std::round(*avg * 100) / 100) : json(nullptr)}};
}

// Both queries use the same condition, so the total fits the filtered rows. The numbered
// placeholders let one value appear several times. The search is a plain substring test, so % and
// _ have no special meaning, and COALESCE keeps one missing text from turning the whole joined
// text into NULL.
std::pair<json, std::int64_t> ReviewStore::list(const ReviewListQuery& q) {
  // Every filter is bound; a filter left out binds NULL and lets every row through.
  const std::string where =
      " FROM reviews r LEFT JOIN events e ON e.id = r.event_id WHERE r.organizer_id = ?1"
      " AND (?2 IS NULL OR r.status = ?2)"
      " AND (?3 IS NULL OR instr(lower(COALESCE(r.comment, '') || ' ' || COALESCE(r.improvement, '') || ' ' ||"
      " COALESCE(r.customer_name, '')), lower(?3)) > 0)"
      " AND (?4 = 0 OR (r.status = 'published' AND r.organizer_response IS NULL))";
  Stmt count(m_db, "SELECT COUNT(*)" + where);
  count.with(m_organizerId, q.status, q.search, q.needResponse);
  count.step();
  auto total = count.integer(0);

  // Ordering by id as well settles equal times, so that rows don't change places between pages.
  Stmt rows(m_db,
            std::string("SELECT ") + kColumns + where + " ORDER BY r.created_at DESC, r.id DESC LIMIT ?5 OFFSET ?6");
  // Pages count from 1: page 3 with 20 per page skips 40 rows.
  rows.with(m_organizerId, q.status, q.search, q.needResponse, q.perPage, (q.page - 1) * q.perPage);
  json out = json::array();
  while (rows.step()) out.push_back(reviewJson(rows));
  return {out, total};
}

json ReviewStore::detail(std::int64_t id) {
  Stmt s(m_db, std::string("SELECT ") + kColumns +
                   " FROM reviews r LEFT JOIN events e ON e.id = r.event_id WHERE r.id = ? AND r.organizer_id = ?");
  s.with(id, m_organizerId);
  if (!s.step()) throw ApiError::notFound("Review not found.");
  return reviewJson(s);
}

// Also serves as the existence check for the three writing methods, which do not look at how many
// rows their update changed.
std::string ReviewStore::requireStatus(std::int64_t id) {
  Stmt s(m_db, "SELECT status FROM reviews WHERE id = ? AND organizer_id = ?");
  s.with(id, m_organizerId);
  if (!s.step()) throw ApiError::notFound("Review not found.");
  return s.text(0);
}

void ReviewStore::publish(std::int64_t id) {
  if (!canPublishReview(requireStatus(id)))
    throw ApiError(422, "invalid_transition", "This review is already published.");
  // Clears the rejection fields, so a review published after a rejection no longer shows the old
  // reason.
  Stmt s(m_db,
         "UPDATE reviews SET status = 'published', rejection_reason = NULL, rejection_comment = NULL"
         " WHERE id = ? AND organizer_id = ?");
  s.with(id, m_organizerId).run();
}

void ReviewStore::reject(std::int64_t id, const ReviewRejection& rejection) {
  if (!canRejectReview(requireStatus(id)))
    throw ApiError(422, "invalid_transition", "Only a review waiting for moderation can be rejected.");
  Stmt s(m_db,
         "UPDATE reviews SET status = 'rejected', rejection_reason = ?, rejection_comment = ?"
         " WHERE id = ? AND organizer_id = ?");
  s.with(rejection.reason, rejection.comment, id, m_organizerId).run();
}

// A second response replaces the first and its time. Once answered, the review leaves the
// need_response count and filter.
void ReviewStore::respond(std::int64_t id, const std::string& response) {
  if (requireStatus(id) != "published")
    throw ApiError(422, "invalid_transition", "Only a published review can be answered.");
  Stmt s(m_db,
         "UPDATE reviews SET organizer_response = ?, organizer_responded_at = ? WHERE id = ? AND organizer_id = ?");
  s.with(response, m_now, id, m_organizerId).run();
}
