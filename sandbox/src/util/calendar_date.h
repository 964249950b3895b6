#pragma once
// Calendar dates "YYYY-MM-DD" as whole days since 1970-01-01 (proleptic Gregorian, UTC days).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// nullopt for anything that is not a real date from 1970 on (2025-02-30 included).
std::optional<std::int64_t> parseCalendarDate(std::string_view text);
std::string formatCalendarDate(std::int64_t daysSinceEpoch);
