#pragma once
// Validation of a checkout question's write body. Every problem is collected and refused with
// one 422 naming the fields.
#include <nlohmann/json.hpp>
#include <vector>

#include "areas/custom_fields/custom_field_store.h"

inline constexpr std::size_t kCustomFieldLabelMax = 100;
inline constexpr std::size_t kCustomFieldOptionMax = 255;
inline constexpr std::size_t kCustomFieldOptionsMax = 50;

CustomFieldInput parseCustomField(const nlohmann::json& body);
// A partial change: the members sent are laid over the stored question, then the whole is read
// as a full body, so a type switched to a choice still has to bring its options.
CustomFieldInput parseCustomFieldChange(const nlohmann::json& stored, const nlohmann::json& change);
std::vector<std::int64_t> parseFieldOrder(const nlohmann::json& body);
