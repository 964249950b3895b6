#pragma once
// The organizer's own payment methods (instructions the buyer follows outside any payment
// provider), kept in the organizer's chosen order.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

struct CustomMethodInput {
  std::string title;
  nlohmann::json instructions;  // a block document with something visible in it
  std::optional<std::string> imageUrl;
  bool isActive = true;
};

CustomMethodInput parseCustomMethod(const nlohmann::json& body);
// A change: the members sent are laid over the stored method, then read as a whole body, so
// a body of is_active alone switches the method on or off.
CustomMethodInput parseCustomMethodChange(const nlohmann::json& stored, const nlohmann::json& change);
// {methods: [id, ...]} or {methods: [{id}, ...]}: the ids in their new order.
std::vector<std::int64_t> parseCustomMethodOrder(const nlohmann::json& body);

class CustomMethodStore {
 public:
  CustomMethodStore(Db& db, std::int64_t organizerId, std::int64_t now)
      : m_db(db), m_organizer(organizerId), m_now(now) {}

  nlohmann::json list(std::int64_t page, std::int64_t perPage, bool descending, std::int64_t& total);
  nlohmann::json method(std::int64_t id);
  std::int64_t add(const CustomMethodInput& input);
  void update(std::int64_t id, const CustomMethodInput& input);
  void remove(std::int64_t id);
  // `order` must name each of the organizer's methods once; otherwise nothing moves.
  void reorder(const std::vector<std::int64_t>& order);

 private:
  Db& m_db;
  std::int64_t m_organizer;
  std::int64_t m_now;
};
