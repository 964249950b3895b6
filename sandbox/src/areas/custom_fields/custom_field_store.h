#pragma once
// The checkout questions of one event. The caller has already established that the event
// belongs to the signed-in organizer; question ids are matched against that event, so an id
// of another event is not found.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

// Buyers are asked at most this many required questions per event.
inline constexpr int kMaxRequiredCustomFields = 2;

struct CustomFieldInput {
  std::string label;
  std::string type;
  bool required = false;
  std::optional<std::vector<std::string>> options;  // set for the choice types only
  bool isActive = true;
};

class CustomFieldStore {
 public:
  CustomFieldStore(Db& db, std::int64_t eventId) : m_db(db), m_event(eventId) {}

  nlohmann::json list();
  nlohmann::json field(std::int64_t fieldId);
  // The question as its write body reads it, the base a partial change is laid over.
  nlohmann::json writeBody(std::int64_t fieldId);
  std::int64_t add(const CustomFieldInput& input);
  void update(std::int64_t fieldId, const CustomFieldInput& input);
  void remove(std::int64_t fieldId);
  // `order` must name every question of the event exactly once.
  void reorder(const std::vector<std::int64_t>& order);

 private:
  void requireField(std::int64_t fieldId);
  void checkRequiredLimit(const CustomFieldInput& input, std::optional<std::int64_t> exceptId);

  Db& m_db;
  std::int64_t m_event;
};
