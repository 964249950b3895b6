/*
 * Keeps desktop heartbeats as appended rows and picks the build to offer from the release rows.
 * SQL narrows the releases to one target and arch; versions are compared here, because as text
 * "1.10.0" would sort below "1.9.0".
 */
#include "areas/mobile/mobile_store.h"

#include "util/semver.h"

void MobileStore::recordHeartbeat(const Heartbeat& beat) {
  Stmt s(m_db,
         "INSERT INTO desktop_heartbeats (user_id, organizer_id, version, install_id, target, user_agent, received_at)"
         " VALUES (?, ?, ?, ?, ?, ?, ?)");
  s.with(beat.userId, beat.organizerId, beat.version, beat.installId, beat.target, beat.userAgent, beat.receivedAt)
      .run();
}

std::optional<nlohmann::json> MobileStore::updateFor(const std::string& target, const std::string& arch,
                                                     const std::string& currentVersion) {
  auto current = parseSemVer(currentVersion);
  if (!current) return std::nullopt;
  Stmt s(m_db, "SELECT version, notes, pub_date, url, signature FROM desktop_releases WHERE target = ? AND arch = ?");
  s.with(target, arch);
  std::optional<SemVer> best;
  std::optional<nlohmann::json> manifest;
  while (s.step()) {
    auto version = parseSemVer(s.text(0));
    // Only a strictly newer build counts, and a row whose version does not parse is passed over.
    // With current 1.2.0 and rows 1.2.0, 1.10.0 and 1.9.0, the first is dropped here, 1.10.0
    // becomes best, and 1.9.0 fails the next check.
    if (!version || compareSemVer(*version, *current) <= 0) continue;
    if (best && compareSemVer(*version, *best) <= 0) continue;
    best = version;
    nlohmann::json m{{"version", s.text(0)},
                     {"platforms", {{target + "-" + arch, {{"url", s.text(3)}, {"signature", s.text(4)}}}}}};
    if (auto notes = s.optText(1)) m["notes"] = *notes;
    if (auto date = s.optText(2)) m["pub_date"] = *date;
    manifest = std::move(m);
  }
  return manifest;
}
