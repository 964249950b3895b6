/*
 * Keeps at most one subdomain and one custom domain per organizer: both setters insert a row or,
 * on a conflict over organizer_id, update the one there. The taken checks are separate reads, so a
 * caller runs them in the same write scope as the setter that follows. Checks of who may change
 * what are left to the routes.
 */
#include "areas/domains/domain_store.h"

#include "util/crypto.h"

std::optional<SubdomainRow> DomainStore::subdomain(std::int64_t organizerId) {
  Stmt s(m_db, "SELECT subdomain, cabinet_changes FROM organizer_subdomains WHERE organizer_id = ?");
  s.with(organizerId);
  if (!s.step()) return std::nullopt;
  return SubdomainRow{s.text(0), static_cast<int>(s.integer(1))};
}

bool DomainStore::subdomainTaken(const std::string& label, std::int64_t exceptOrganizer) {
  // The organizer's own row is left out, so its current name does not count as taken.
  Stmt s(m_db, "SELECT 1 FROM organizer_subdomains WHERE subdomain = ? AND organizer_id <> ?");
  s.with(label, exceptOrganizer);
  return s.step();
}

// A first choice inserts a count of 1, and a later one adds 1 to the stored count, so a seeded 0
// becomes 1. The update handler refuses any count above 0.
void DomainStore::setSubdomainFromCabinet(std::int64_t organizerId, const std::string& label, std::int64_t now) {
  Stmt s(m_db,
         "INSERT INTO organizer_subdomains (organizer_id, subdomain, cabinet_changes, updated_at) VALUES (?, ?, 1, ?)"
         " ON CONFLICT(organizer_id) DO UPDATE SET subdomain = excluded.subdomain,"
         " cabinet_changes = cabinet_changes + 1, updated_at = excluded.updated_at");
  s.with(organizerId, label, now).run();
}

std::optional<CustomDomainRow> DomainStore::customDomain(std::int64_t organizerId) {
  Stmt s(m_db,
         "SELECT domain, status, verification_token, verification_error FROM custom_domains WHERE organizer_id = ?");
  s.with(organizerId);
  if (!s.step()) return std::nullopt;
  return CustomDomainRow{s.text(0), s.text(1), s.text(2), s.optText(3)};
}

bool DomainStore::domainTaken(const std::string& domain, std::int64_t exceptOrganizer) {
  Stmt s(m_db, "SELECT 1 FROM custom_domains WHERE domain = ? AND organizer_id <> ?");
  s.with(domain, exceptOrganizer);
  return s.step();
}

// Replacing a domain resets its status and error, so an active or failed result never carries over
// to the new name. created_at is not in the update part and keeps the time of the first
// connection.
void DomainStore::setCustomDomain(std::int64_t organizerId, const std::string& domain, std::int64_t now) {
  Stmt s(m_db,
         "INSERT INTO custom_domains (organizer_id, domain, status, verification_token, verification_error, created_at,"
         " updated_at) VALUES (?, ?, 'pending_dns', ?, NULL, ?, ?) ON CONFLICT(organizer_id) DO UPDATE SET"
         " domain = excluded.domain, status = 'pending_dns', verification_token = excluded.verification_token,"
         " verification_error = NULL, updated_at = excluded.updated_at");
  s.with(organizerId, domain, verificationToken(organizerId, domain), now, now).run();
}

void DomainStore::setStatus(std::int64_t organizerId, const std::string& status,
                            const std::optional<std::string>& error, std::int64_t now) {
  // Passing no error clears the stored message. For an organizer without a domain the update
  // matches no row and does nothing.
  Stmt s(m_db, "UPDATE custom_domains SET status = ?, verification_error = ?, updated_at = ? WHERE organizer_id = ?");
  s.with(status, error, now, organizerId).run();
}

bool DomainStore::removeCustomDomain(std::int64_t organizerId) {
  Stmt s(m_db, "DELETE FROM custom_domains WHERE organizer_id = ?");
  s.with(organizerId).run();
  // The count belongs to the latest statement, so it must be read before another write runs.
  return m_db.changes() > 0;
}

// Keeps the first 32 of the 64 hex digits. The hash depends on the exact spelling, so the domain
// must be normalized first: "A.example" and "a.example" give different tokens.
std::string verificationToken(std::int64_t organizerId, const std::string& domain) {
  return sha256Hex("zentia-domain:" + std::to_string(organizerId) + ":" + domain).substr(0, 32);
}
