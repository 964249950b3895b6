#pragma once
// The dates ("schedule slots") and ticket categories of one event. The caller has already
// established that the event belongs to the signed-in organizer; slot and category ids are
// matched against that event, so an id of another event is not found.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct SlotInput {
  std::optional<std::string> name;
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool visible = true;
  std::optional<std::int64_t> capacity;  // nullopt: unlimited
};

struct CategoryInput {
  std::optional<std::string> name;
  std::optional<std::optional<std::string>> color;
  std::optional<std::optional<double>> price;           // inner nullopt: free
  std::optional<std::optional<std::int64_t>> quantity;  // inner nullopt: unlimited
};

class ScheduleStore {
 public:
  ScheduleStore(Db& db, std::int64_t eventId) : m_db(db), m_event(eventId) {}

  nlohmann::json slots();
  nlohmann::json slot(std::int64_t slotId);
  std::int64_t addSlot(const SlotInput& input);
  void updateSlot(std::int64_t slotId, const SlotInput& input);
  void deleteSlot(std::int64_t slotId);

  nlohmann::json categories();
  nlohmann::json category(std::int64_t categoryId);
  std::int64_t addCategory(const CategoryInput& input);
  void updateCategory(std::int64_t categoryId, const CategoryInput& input);
  void deleteCategory(std::int64_t categoryId);

 private:
  void requireSlot(std::int64_t slotId);
  bool slotHasPaidOrders(std::int64_t slotId);
  bool requireEditableCategory(std::int64_t categoryId);

  Db& m_db;
  std::int64_t m_event;
};
