#pragma once
// The service's answer envelope: {success, data, message?, errors?, meta?}.
#include <nlohmann/json.hpp>
#include <string>

namespace envelope {
using nlohmann::json;

json ok(json data);
json okWithMessage(json data, const std::string& message);
// A paged list: rows in data, page numbers and totals in a top-level meta.
json paged(json rows, json meta);
json failure(const std::string& message, const json& errors = nullptr);
}  // namespace envelope
