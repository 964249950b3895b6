#pragma once
// Buyers' reviews of one organizer's events and their moderation.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

struct ReviewListQuery {
  std::int64_t page = 1;
  std::int64_t perPage = 20;
  std::optional<std::string> status;
  std::optional<std::string> search;
  bool needResponse = false;
};

struct ReviewRejection {
  std::string reason;
  std::optional<std::string> comment;
};

// The rejection reasons the cabinet offers, in its order.
const std::vector<std::string>& reviewRejectionReasons();
// The moves moderation allows: a review waiting (moderated, draft, hidden) may be published
// or rejected; a rejected one may still be published.
bool canPublishReview(const std::string& status);
bool canRejectReview(const std::string& status);

class ReviewStore {
 public:
  ReviewStore(Db& db, std::int64_t organizerId, std::int64_t now) : m_db(db), m_organizerId(organizerId), m_now(now) {}

  nlohmann::json stats();
  // The rows of one page and the total over all pages.
  std::pair<nlohmann::json, std::int64_t> list(const ReviewListQuery& q);
  nlohmann::json detail(std::int64_t id);
  // The review's status; 404 when it is not one of this organizer's.
  std::string requireStatus(std::int64_t id);

  void publish(std::int64_t id);
  void reject(std::int64_t id, const ReviewRejection& rejection);
  void respond(std::int64_t id, const std::string& response);

 private:
  Db& m_db;
  std::int64_t m_organizerId;
  std::int64_t m_now;
};
