#pragma once
// A payment profile's three legal documents (offer, refund, privacy), each a titled block
// document. Saving creates or replaces; an empty document is refused with what is missing.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "db/db.h"

struct LegalPageInput {
  std::string title;
  nlohmann::json content;  // a block document with something visible in it
};

bool isLegalPageType(const std::string& type);
LegalPageInput parseLegalPage(const nlohmann::json& body);

class ProfilePagesStore {
 public:
  // The caller has established that the profile belongs to the signed-in organizer.
  ProfilePagesStore(Db& db, std::int64_t profileId, std::int64_t now) : m_db(db), m_profile(profileId), m_now(now) {}

  nlohmann::json list();
  // 404 when the document was never written.
  nlohmann::json page(const std::string& type);
  nlohmann::json save(const std::string& type, const LegalPageInput& input);
  void remove(const std::string& type);

 private:
  Db& m_db;
  std::int64_t m_profile;
  std::int64_t m_now;
};
