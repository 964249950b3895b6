#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// "2025-06-01T18:30:00Z"
std::string isoUtc(std::int64_t unixSeconds);
// The ISO text, or JSON null when absent.
nlohmann::json isoOrNull(const std::optional<std::int64_t>& unixSeconds);
// Start of the UTC day holding the given instant.
std::int64_t startOfUtcDay(std::int64_t unixSeconds);
