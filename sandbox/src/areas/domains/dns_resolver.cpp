/*
 * Answers TXT lookups from a database table and picks the resolver by its setting; an unknown
 * setting throws instead of falling back to the stub.
 */
#include "areas/domains/dns_resolver.h"

#include <stdexcept>

std::vector<std::string> StubDnsResolver::txt(const std::string& name) {
  Stmt s(m_db, "SELECT value FROM dns_stub_records WHERE name = ? AND type = 'TXT' ORDER BY rowid");
  s.with(name);
  std::vector<std::string> out;
  while (s.step()) out.push_back(s.text(0));
  return out;
}

std::unique_ptr<DnsResolver> makeDnsResolver(const std::string& setting, Db& db) {
  if (setting == "stub") return std::make_unique<StubDnsResolver>(db);
  throw std::invalid_argument("unknown DNS resolver \"" + setting + "\"");
}
