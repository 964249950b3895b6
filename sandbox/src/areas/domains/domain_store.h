#pragma once
// The organizer's service subdomain and its custom domain.
#include <cstdint>
#include <optional>
#include <string>

#include "db/db.h"

struct SubdomainRow {
  std::string subdomain;
  int cabinetChanges = 0;
};

struct CustomDomainRow {
  std::string domain;
  std::string status;  // pending_dns, pending_ssl, active, failed or disabled
  std::string token;
  std::optional<std::string> verificationError;
};

class DomainStore {
 public:
  explicit DomainStore(Db& db) : m_db(db) {}

  std::optional<SubdomainRow> subdomain(std::int64_t organizerId);
  bool subdomainTaken(const std::string& label, std::int64_t exceptOrganizer);
  void setSubdomainFromCabinet(std::int64_t organizerId, const std::string& label, std::int64_t now);

  std::optional<CustomDomainRow> customDomain(std::int64_t organizerId);
  bool domainTaken(const std::string& domain, std::int64_t exceptOrganizer);
  // Connects or replaces the domain; a new domain starts over at pending_dns.
  void setCustomDomain(std::int64_t organizerId, const std::string& domain, std::int64_t now);
  void setStatus(std::int64_t organizerId, const std::string& status, const std::optional<std::string>& error,
                 std::int64_t now);
  bool removeCustomDomain(std::int64_t organizerId);

 private:
  Db& m_db;
};

// The value the domain's TXT record must hold: fixed per organizer and domain, so it can be
// published before connecting and stays the same when the domain is connected again.
std::string verificationToken(std::int64_t organizerId, const std::string& domain);
