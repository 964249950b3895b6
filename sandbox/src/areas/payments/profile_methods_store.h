#pragma once
// The provider methods a payment profile can connect, and its connections to them. The
// settings an organizer types for a connection are sealed before they reach the database
// and are never part of an answer: a method tells only whether it is connected and active.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"
#include "util/secret_box.h"

struct ConnectionChange {
  std::optional<std::map<std::string, std::string>> settings;  // absent: keep what is stored
  bool isActive = true;
};

class ProfileMethodsStore {
 public:
  // The caller has established that the profile belongs to the signed-in organizer.
  ProfileMethodsStore(Db& db, const SecretBox& box, std::int64_t profileId, std::optional<std::int64_t> countryId,
                      std::int64_t now)
      : m_db(db), m_box(box), m_profile(profileId), m_country(countryId), m_now(now) {}

  // Every method offered in the profile's country, connected or not; none without a country.
  nlohmann::json list();
  void connect(std::int64_t methodId, const ConnectionChange& change);
  void update(std::int64_t methodId, const ConnectionChange& change);
  void disconnect(std::int64_t methodId);
  // The settings as stored for the connection, opened: for the service's own use and tests.
  std::optional<std::map<std::string, std::string>> openSettings(std::int64_t methodId);

 private:
  // The method's connection fields; 404 when the method is not offered to the profile.
  nlohmann::json offeredFields(std::int64_t methodId);
  void checkRequired(const nlohmann::json& fields, const std::map<std::string, std::string>& settings);
  std::string seal(const std::map<std::string, std::string>& settings) const;

  Db& m_db;
  const SecretBox& m_box;
  std::int64_t m_profile;
  std::optional<std::int64_t> m_country;
  std::int64_t m_now;
};

// Reads {connection_data?, is_active?}. connection_data must map setting keys to texts;
// requireSettings: connecting, where connection_data must be present (it may be empty).
ConnectionChange parseConnectionChange(const nlohmann::json& body, bool requireSettings);
