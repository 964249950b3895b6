#pragma once
// Validation of the event write bodies: creation and partial update. Each reader collects
// every problem and refuses with one 422.
#include <nlohmann/json.hpp>

#include "areas/events/event_store.h"
#include "db/db.h"
#include "util/validate.h"

// The timezone is not part of the body; the caller fills it.
NewEvent parseNewEvent(const nlohmann::json& body, Db& db);
EventChanges parseEventChanges(const nlohmann::json& body, Db& db);
// A price member: a number from 0 up to kMaxPrice, rounded to whole cents; failures go to f.
std::optional<double> readPrice(Fields& f, const std::string& name);
