#pragma once
// Validation of the schedule write bodies: a date (slot) and a ticket category. Each reader
// collects every problem and refuses with one 422.
#include <nlohmann/json.hpp>

#include "areas/schedule/schedule_store.h"

SlotInput parseSlot(const nlohmann::json& body);
// Creation needs a name; an update takes any subset of the members.
CategoryInput parseCategory(const nlohmann::json& body, bool creating);
