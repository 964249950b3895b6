#pragma once
// Where custom-domain checks look their TXT records up. The service is told which resolver to
// use; this build has the stub, which answers from a table of the database, so checks can
// pass and fail without a network.
#include <memory>
#include <string>
#include <vector>

#include "db/db.h"

class DnsResolver {
 public:
  virtual ~DnsResolver() = default;
  // The TXT strings published under a name; empty when there is none (yet).
  virtual std::vector<std::string> txt(const std::string& name) = 0;
};

class StubDnsResolver : public DnsResolver {
 public:
  explicit StubDnsResolver(Db& db) : m_db(db) {}
  std::vector<std::string> txt(const std::string& name) override;

 private:
  Db& m_db;
};

// The resolver a setting names; throws std::invalid_argument for a name this build lacks.
std::unique_ptr<DnsResolver> makeDnsResolver(const std::string& setting, Db& db);
