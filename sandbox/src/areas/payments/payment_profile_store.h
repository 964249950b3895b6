#pragma once
// The signed-in organizer's payment profiles. Ids are matched against the organizer, so a
// profile of another organizer is not found.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "areas/payments/payment_profile_input.h"
#include "db/db.h"

inline constexpr const char* kLegalPageTypes[] = {"offer", "refund", "privacy"};

struct ProfilePage {
  nlohmann::json rows;
  std::int64_t total = 0;
};

class PaymentProfileStore {
 public:
  PaymentProfileStore(Db& db, std::int64_t organizerId, std::int64_t now)
      : m_db(db), m_organizer(organizerId), m_now(now) {}

  ProfilePage list(std::int64_t page, std::int64_t perPage);
  nlohmann::json profile(std::int64_t id);
  std::int64_t add(const PaymentProfileInput& input);
  void update(std::int64_t id, const PaymentProfileInput& input);
  // Refused with 409 while an event sells through the profile.
  void remove(std::int64_t id);
  // Throws 404 unless the profile belongs to the organizer.
  void requireOwn(std::int64_t id);
  // A change of the profile's methods or documents: its updated_at moves so screens refill.
  void touch(std::int64_t id);
  std::optional<std::int64_t> countryOf(std::int64_t id);

 private:
  nlohmann::json withSummaries(nlohmann::json profile);

  Db& m_db;
  std::int64_t m_organizer;
  std::int64_t m_now;
};
