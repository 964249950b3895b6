/*
 * Converts between Unix seconds and ISO 8601 text, with UTC as the common ground. Parsing checks
 * the layout by fixed positions, then the optional seconds, fraction and zone, then the calendar
 * ranges, and only then computes the instant.
 */
#include "util/time_format.h"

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
  // Division rounds toward zero, so instants before 1970 need one day less: -1 gives day 0,
  // corrected to -1, and returns -86400. An exact multiple such as -86400 is already right.
  if (unixSeconds < 0 && unixSeconds % 86400 != 0) --day;
  return day * 86400;
}

namespace {
// Reads exactly n digits at pos. The length test comes first, so callers may probe past the end of
// a short text.
bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}
}  // namespace

std::optional<std::int64_t> parseIsoDateTime(std::string_view s) {
  int year, month, day, hour, minute, second = 0;
  // The size test precedes the fixed indexes up to 15, since a shorter text would be read out of
  // bounds.
  if (!digits(s, 0, 4, year) || s.size() < 16 || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' ||
      !digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(s, 11, 2, hour) ||
      s[13] != ':' || !digits(s, 14, 2, minute))
    return std::nullopt;
  std::size_t pos = 16;
  if (pos < s.size() && s[pos] == ':') {
    if (!digits(s, pos + 1, 2, second)) return std::nullopt;
    pos += 3;
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
      std::size_t start = ++pos;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
      if (pos == start) return std::nullopt;
    }
  }
  int offset = 0;
  if (pos < s.size()) {
    if ((s[pos] == 'Z' || s[pos] == 'z') && pos + 1 == s.size()) {
      pos = s.size();
    } else if (s[pos] == '+' || s[pos] == '-') {
      int sign = s[pos] == '-' ? -1 : 1, oh, om;
      std::size_t rest = s.size() - pos - 1;
      // Testing rest first keeps s[pos + 3] in range. The branch bodies are empty because the
      // conditions already fill oh and om.
      if (rest == 5 && s[pos + 3] == ':' && digits(s, pos + 1, 2, oh) && digits(s, pos + 4, 2, om)) {
      } else if (rest == 4 && digits(s, pos + 1, 2, oh) && digits(s, pos + 3, 2, om)) {
      } else {
        return std::nullopt;
      }
      if (oh > 23 || om > 59) return std::nullopt;
      offset = sign * (oh * 3600 + om * 60);
    } else {
      return std::nullopt;
    }
  }
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Second 60 is let through for leap seconds, and timegm carries it into the next minute. The
  // month test also guards the table index below.
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Local time minus offset gives UTC: 18:30+02:00 has offset 7200 and becomes 16:30.
  return static_cast<std::int64_t>(timegm(&tm)) - offset;
}
