#pragma once
// Query-string values of the sales lists that the shared parameter reader does not know.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "1,5" -> {1, 5}: the status ids a list accepts, each a known order status. nullopt for
// anything else (an unknown id, a non-number, an empty member).
std::optional<std::vector<int>> parseStatusList(std::string_view text);
// "2025-06-15" -> the start of that UTC day in unix seconds; nullopt unless a real date.
std::optional<std::int64_t> parseCalendarDayStart(std::string_view text);
