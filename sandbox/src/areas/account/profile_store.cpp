/*
 * Reads and writes an organizer's public profile and tracker identifiers, spread over three
 * tables: organizers holds the name, organizer_profiles the other profile fields and the logo's
 * file name, analytics_settings the identifiers. The logo travels apart from the rest: load
 * returns it, but save leaves it alone and setLogo writes it. profileJson turns a loaded profile
 * into the answer, with null for what is unset.
 */
#include "areas/account/profile_store.h"

#include "areas/account/account_checks.h"

// A conflict with an existing row is ignored, which leaves that row's fields and updated_at as
// they were.
void ProfileStore::ensureRow(std::int64_t organizerId, std::int64_t now) {
  Stmt s(m_db, "INSERT OR IGNORE INTO organizer_profiles (organizer_id, updated_at) VALUES (?, ?)");
  s.with(organizerId, now).run();
}

OrganizerProfile ProfileStore::load(std::int64_t organizerId) {
  OrganizerProfile p;
  Stmt name(m_db, "SELECT name FROM organizers WHERE id = ?");
  name.with(organizerId);
  if (name.step()) p.name = name.text(0);
  Stmt s(m_db,
         "SELECT description, contact_url, contact_instagram, contact_telegram, contact_telegram_chat, contact_youtube,"
         " contact_phone, logo_file FROM organizer_profiles WHERE organizer_id = ?");
  s.with(organizerId);
  // An organizer without a profile row simply keeps these fields empty. The indexes follow the
  // column order of the SELECT, so a column added in the middle shifts those after it.
  if (s.step()) {
    p.description = s.optText(0);
    p.contactUrl = s.optText(1);
    p.contactInstagram = s.optText(2);
    p.contactTelegram = s.optText(3);
    p.contactTelegramChat = s.optText(4);
    p.contactYoutube = s.optText(5);
    p.contactPhone = s.optText(6);
    p.logoFile = s.optText(7);
  }
  return p;
}

void ProfileStore::save(std::int64_t organizerId, const OrganizerProfile& p, std::int64_t now) {
  Stmt name(m_db, "UPDATE organizers SET name = ? WHERE id = ?");
  name.with(p.name, organizerId).run();
  // An UPDATE that matches no row changes nothing and reports no error, so without this a first
  // save would lose everything but the name.
  ensureRow(organizerId, now);
  Stmt s(m_db,
         "UPDATE organizer_profiles SET description = ?, contact_url = ?, contact_instagram = ?, contact_telegram = ?,"
         " contact_telegram_chat = ?, contact_youtube = ?, contact_phone = ?, updated_at = ? WHERE organizer_id = ?");
  s.with(p.description, p.contactUrl, p.contactInstagram, p.contactTelegram, p.contactTelegramChat, p.contactYoutube,
         p.contactPhone, now, organizerId)
      .run();
}

std::optional<std::string> ProfileStore::setLogo(std::int64_t organizerId, const std::optional<std::string>& file,
                                                 std::int64_t now) {
  ensureRow(organizerId, now);
  // Read before the update below overwrites it.
  Stmt old(m_db, "SELECT logo_file FROM organizer_profiles WHERE organizer_id = ?");
  old.with(organizerId);
  std::optional<std::string> previous = old.step() ? old.optText(0) : std::nullopt;
  Stmt s(m_db, "UPDATE organizer_profiles SET logo_file = ?, updated_at = ? WHERE organizer_id = ?");
  s.with(file, now, organizerId).run();
  return previous;
}

nlohmann::json ProfileStore::analytics(std::int64_t organizerId) {
  nlohmann::json out = nlohmann::json::object();
  // Starting from null gives an organizer without a settings row the full set of keys.
  for (const auto& rule : trackerRules()) out[rule.field] = nullptr;
  Stmt s(m_db,
         "SELECT google_analytics_id, yandex_metrika_id, meta_pixel_id, tiktok_pixel_id, linkedin_insight_tag_id,"
         " snapchat_pixel_id, twitter_pixel_id FROM analytics_settings WHERE organizer_id = ?");
  s.with(organizerId);
  if (s.step()) {
    // col counts along with the rules, so the SELECT must list its columns in the order of
    // trackerRules(); a swap would put one tracker's identifier under another's name.
    int col = 0;
    for (const auto& rule : trackerRules()) {
      auto value = s.optText(col++);
      out[rule.field] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    }
  }
  return out;
}

void ProfileStore::saveAnalytics(std::int64_t organizerId, const nlohmann::json& ids, std::int64_t now) {
  auto value = [&](const char* field) -> std::optional<std::string> {
    // ids is const, so operator[] cannot add a missing key: the caller must supply all seven, with
    // null for an unset one. Anything but a string is stored as NULL, which clears the earlier
    // identifier.
    const auto& v = ids[field];
    return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
  };
  Stmt s(m_db,
         "INSERT INTO analytics_settings (organizer_id, google_analytics_id, yandex_metrika_id, meta_pixel_id,"
         " tiktok_pixel_id, linkedin_insight_tag_id, snapchat_pixel_id, twitter_pixel_id, updated_at)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(organizer_id) DO UPDATE SET"
         " google_analytics_id = excluded.google_analytics_id, yandex_metrika_id = excluded.yandex_metrika_id,"
         " meta_pixel_id = excluded.meta_pixel_id, tiktok_pixel_id = excluded.tiktok_pixel_id,"
         " linkedin_insight_tag_id = excluded.linkedin_insight_tag_id, snapchat_pixel_id = excluded.snapchat_pixel_id,"
         " twitter_pixel_id = excluded.twitter_pixel_id, updated_at = excluded.updated_at");
  s.with(organizerId, value("google_analytics_id"), value("yandex_metrika_id"), value("meta_pixel_id"),
         value("tiktok_pixel_id"), value("linkedin_insight_tag_id"), value("snapchat_pixel_id"),
         value("twitter_pixel_id"), now)
      .run();
}

nlohmann::json profileJson(const OrganizerProfile& p, const std::string& logoBase) {
  auto opt = [](const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
  nlohmann::json logo = nullptr;
  if (p.logoFile) {
    // logoBase is joined to the file name as it is, so it must bring its own closing slash. Both
    // sizes get this one address, as a profile has a single logo file.
    auto url = logoBase + *p.logoFile;
    logo = {{"url_1x", url}, {"url_2x", url}};
  }
  return {{"name", p.name},
          {"description", opt(p.description)},
          {"contact_url", opt(p.contactUrl)},
          {"contact_instagram", opt(p.contactInstagram)},
          {"contact_telegram", opt(p.contactTelegram)},
          {"contact_telegram_chat", opt(p.contactTelegramChat)},
          {"contact_youtube", opt(p.contactYoutube)},
          {"contact_phone", opt(p.contactPhone)},
          {"logo", logo}};
}
