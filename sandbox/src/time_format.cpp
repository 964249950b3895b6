/*
 * Turns Unix seconds into UTC text or JSON and rounds them down to midnight, independent of the
 * local time zone.
 */
#include "time_format.h"

#include <ctime>

std::string isoUtc(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

nlohmann::json isoOrNull(const std::optional<std::int64_t>& unixSeconds) {
  if (!unixSeconds) return nullptr;
  return isoUtc(*unixSeconds);
}

std::int64_t startOfUtcDay(std::int64_t unixSeconds) {
  std::int64_t day = unixSeconds / 86400;
  // Division truncates toward zero, so earlier instants need one day less: -1 gives day 0, then
  // -1, and the result is -86400.
  if (unixSeconds < 0 && unixSeconds % 86400 != 0) --day;
  return day * 86400;
}
