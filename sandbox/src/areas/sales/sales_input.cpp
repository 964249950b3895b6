/*
 * Turns the status list and the calendar day of a sales query into numbers, answering nullopt for
 * malformed text so that the caller words the error.
 */
#include "areas/sales/sales_input.h"

#include <charconv>

#include "core/business_constants.h"
#include "util/calendar_date.h"

std::optional<std::vector<int>> parseStatusList(std::string_view text) {
  std::vector<int> ids;
  while (true) {
    auto comma = text.find(',');
    // Without a comma the length is npos, so the last or only member is the rest of the text.
    auto part = text.substr(0, comma);
    int id = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
    // from_chars stops at the first character it cannot use, so "5x" parses as 5 but fails the end
    // check.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    if (id < kOrderPending || id > kOrderAwaitingManualPayment) return std::nullopt;
    ids.push_back(id);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

std::optional<std::int64_t> parseCalendarDayStart(std::string_view text) {
  auto day = parseCalendarDate(text);
  if (!day) return std::nullopt;
  return *day * 86400;
}
