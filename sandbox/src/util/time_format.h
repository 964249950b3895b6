#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// "2025-06-01T18:30:00Z"
std::string isoUtc(std::int64_t unixSeconds);
// The ISO text, or JSON null when absent.
nlohmann::json isoOrNull(const std::optional<std::int64_t>& unixSeconds);
// Start of the UTC day holding the given instant.
std::int64_t startOfUtcDay(std::int64_t unixSeconds);
// Parses an ISO 8601 date-time ("2025-06-01T18:30:00.120Z", "...+02:00", "...+0200"); a
// missing zone reads as UTC, fractions of a second are dropped. nullopt for anything else.
std::optional<std::int64_t> parseIsoDateTime(std::string_view text);
