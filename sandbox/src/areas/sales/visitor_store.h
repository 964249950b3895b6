#pragma once
// The organizer's buyers ("visitors" in the API): everyone with at least one order, their
// contacts, order statistics per currency, and paged lists of their orders and tickets.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct VisitorListQuery {
  std::int64_t page = 1;
  std::int64_t perPage = 20;
  std::optional<std::string> search;  // name, e-mail or phone
  std::optional<std::string> eventUuid;
};

struct VisitorCardQuery {
  std::int64_t ordersPage = 1;
  std::int64_t ticketsPage = 1;
  std::int64_t perPage = 20;
};

class VisitorStore {
 public:
  VisitorStore(Db& db, std::int64_t organizerId) : m_db(db), m_org(organizerId) {}

  // rows and the number of all matching buyers
  std::pair<nlohmann::json, std::int64_t> list(const VisitorListQuery& q);
  // 404 when the organizer has no buyer with this key.
  nlohmann::json card(const std::string& participantKey, const VisitorCardQuery& q);

 private:
  Db& m_db;
  std::int64_t m_org;
};
