/*
 * Turns the query parameters of an analytics request into a checked period. Problems with the
 * dates are gathered first and thrown together; the event is looked up only once the dates are
 * good. Days are plain day numbers here, so the length is a subtraction.
 */
#include "areas/analytics/analytics_range.h"

#include <charconv>

#include "http/api_error.h"
#include "util/calendar_date.h"

AnalyticsPeriod readPeriod(Call& call, Db& db, std::int64_t organizerId, bool allowEvent) {
  nlohmann::json errors = nlohmann::json::object();
  auto dateParam = [&](const char* name) -> std::optional<std::int64_t> {
    auto text = call.query(name);
    if (!text || text->empty()) {
      errors[name] = {std::string("The ") + name + " field is required."};
      return std::nullopt;
    }
    auto day = parseCalendarDate(*text);
    if (!day) errors[name] = {std::string("The ") + name + " must be a date in the form YYYY-MM-DD."};
    return day;
  };
  auto start = dateParam("start_date");
  auto end = dateParam("end_date");
  if (start && end && *end < *start) errors["end_date"] = {"The end_date must not be before the start_date."};
  // Both ends count, hence the + 1: 1 January to 31 December of a leap year is 366 days and still
  // passes.
  if (start && end && *end - *start + 1 > kMaxAnalyticsDays)
    errors["end_date"] = {"The period may not be longer than " + std::to_string(kMaxAnalyticsDays) + " days."};
  if (!errors.empty()) {
    // A JSON object keeps its keys sorted, so when both dates are wrong the headline message is
    // the one for end_date.
    auto first = errors.begin().value()[0].get<std::string>();
    throw ApiError(422, "validation_failed", first, errors);
  }

  AnalyticsPeriod period;
  period.firstDay = *start;
  period.days = *end - *start + 1;
  period.startDate = formatCalendarDate(*start);
  period.endDate = formatCalendarDate(*end);
  if (auto uuid = call.query("event_uuid"); allowEvent && uuid && !uuid->empty()) {
    Stmt s(db, "SELECT id FROM events WHERE uuid = ? AND organizer_id = ?");
    // The organizer is part of the search, so another organizer's event gets the same 404 as one
    // that does not exist.
    if (!s.with(*uuid, organizerId).step()) throw ApiError::notFound("Event not found.");
    period.eventId = s.integer(0);
  }
  return period;
}
