#pragma once
// Validation of the event write bodies: creation, partial update, schedule slot and ticket
// category. Each reader collects every problem and refuses with one 422.
#include <nlohmann/json.hpp>

#include "areas/events/event_store.h"
#include "areas/schedule/schedule_store.h"
#include "db/db.h"

// The timezone is not part of the body; the caller fills it.
NewEvent parseNewEvent(const nlohmann::json& body, Db& db);
EventChanges parseEventChanges(const nlohmann::json& body, Db& db);
SlotInput parseSlot(const nlohmann::json& body);
// Creation needs a name; an update takes any subset of the members.
CategoryInput parseCategory(const nlohmann::json& body, bool creating);
