#pragma once
// The period an analytics request asks about: calendar dates "YYYY-MM-DD", both days
// included, read as UTC days (the service keeps instants in UTC and the dashboard's "today"
// is one day wide whatever the zone). Also the optional event the request narrows to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.h"
#include "util/calendar_date.h"

// The longest period one request may cover: a year, leap day included.
inline constexpr std::int64_t kMaxAnalyticsDays = 366;

struct AnalyticsPeriod {
  std::int64_t firstDay = 0;  // days since the epoch
  std::int64_t days = 1;      // at least 1
  std::string startDate, endDate;
  std::optional<std::int64_t> eventId;

  std::int64_t from() const { return firstDay * 86400; }
  std::int64_t until() const { return (firstDay + days) * 86400; }  // exclusive
};

// Reads start_date, end_date and (when allowEvent) event_uuid; 422 for bad dates or a
// reversed or too long period, 404 for an event the organizer does not have.
AnalyticsPeriod readPeriod(Call& call, Db& db, std::int64_t organizerId, bool allowEvent);
