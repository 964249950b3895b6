/*
 * Reads and writes the channel choices of each user, the Telegram chats linked to an organizer,
 * and the one-time tokens that link them. Choices are stored only where a user has set them, and
 * matrix lays them over the catalog's defaults. For Telegram the order is addLinkToken, then
 * linkToken to look it up, useLinkToken to spend it and link to store the chat; the checks between
 * these steps are the caller's. Group chats belong to the whole organizer, private ones to a
 * single user.
 */
#include "areas/notifications/notifications_store.h"

#include "areas/notifications/notification_catalog.h"

nlohmann::json NotificationsStore::matrix(std::int64_t userId, const std::string& language) {
  // One statement serves every kind in the loops below, which is why it is reset before each new
  // binding.
  Stmt s(m_db,
         "SELECT push_enabled, email_enabled, telegram_enabled, in_app_enabled FROM notification_subscriptions"
         " WHERE user_id = ? AND event_type = ?");
  auto groups = nlohmann::json::array();
  for (const auto& group : notificationCatalog()) {
    auto items = nlohmann::json::array();
    for (const auto& kind : group.kinds) {
      ChannelFlags flags{kind.push, kind.email, kind.telegram, kind.inApp};
      s.reset();
      s.with(userId, kind.eventType);
      // A stored row replaces all four defaults at once; without one the catalog's values stand,
      // so changing a default also reaches users who never saved that kind.
      if (s.step()) flags = {s.integer(0) != 0, s.integer(1) != 0, s.integer(2) != 0, s.integer(3) != 0};
      nlohmann::json item = {{"event_type", kind.eventType},       {"label", kindLabel(kind.eventType, language)},
                             {"push_enabled", flags.push},         {"email_enabled", flags.email},
                             {"telegram_enabled", flags.telegram}, {"in_app_enabled", flags.inApp}};
      auto description = kindDescription(kind.eventType, language);
      if (!description.empty()) item["description"] = description;
      items.push_back(item);
    }
    groups.push_back({{"group", group.key}, {"group_label", groupLabel(group.key, language)}, {"items", items}});
  }
  return {{"groups", groups}};
}

// Inserts the first choice and overwrites later ones. The conflict clause relies on a unique key
// over user_id and event_type.
void NotificationsStore::setFlags(std::int64_t userId, const std::string& eventType, const ChannelFlags& f) {
  Stmt s(m_db,
         "INSERT INTO notification_subscriptions (user_id, event_type, push_enabled, email_enabled, telegram_enabled,"
         " in_app_enabled) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, event_type) DO UPDATE SET"
         " push_enabled = excluded.push_enabled, email_enabled = excluded.email_enabled,"
         " telegram_enabled = excluded.telegram_enabled, in_app_enabled = excluded.in_app_enabled");
  s.with(userId, eventType, f.push, f.email, f.telegram, f.inApp).run();
}

// The owner is the organizer's user with the lowest id: with users 4, 7 and 9, only 4 may manage
// the group.
bool NotificationsStore::canManageGroup(std::int64_t userId, std::int64_t organizerId) {
  Stmt s(m_db, "SELECT MIN(id) FROM users WHERE organizer_id = ?");
  s.with(organizerId);
  // MIN over no rows still returns one row, holding NULL, so the null test is what refuses an
  // organizer without users.
  return s.step() && !s.isNull(0) && s.integer(0) == userId;
}

// Answers the newest matching channel, or JSON null. A group channel is found for any user of the
// organizer, a private one only for the user it belongs to.
nlohmann::json NotificationsStore::channel(std::int64_t organizerId, std::int64_t userId, const std::string& kind) {
  Stmt s(m_db,
         "SELECT id, destination, chat_title, linked_by_telegram_username FROM telegram_channels"
         " WHERE organizer_id = ? AND kind = ? AND (kind = 'group' OR user_id = ?) ORDER BY id DESC LIMIT 1");
  s.with(organizerId, kind, userId);
  if (!s.step()) return nullptr;
  auto opt = [](const std::optional<std::string>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
  return {{"id", s.integer(0)},
          {"destination", s.text(1)},
          {"chat_title", opt(s.optText(2))},
          {"linked_by_telegram_username", opt(s.optText(3))}};
}

void NotificationsStore::addLinkToken(const std::string& tokenHash, std::int64_t organizerId, std::int64_t userId,
                                      const std::string& mode, std::int64_t expiresAt) {
  Stmt s(
      m_db,
      "INSERT INTO telegram_link_tokens (token_hash, organizer_id, user_id, mode, expires_at) VALUES (?, ?, ?, ?, ?)");
  s.with(tokenHash, organizerId, userId, mode, expiresAt).run();
}

// Used and expired tokens are returned as well, so the caller can give each refusal its own
// message. Any value in used_at marks the token as used.
std::optional<LinkTokenRow> NotificationsStore::linkToken(const std::string& tokenHash) {
  Stmt s(m_db,
         "SELECT organizer_id, user_id, mode, expires_at, used_at FROM telegram_link_tokens WHERE token_hash = ?");
  s.with(tokenHash);
  if (!s.step()) return std::nullopt;
  return LinkTokenRow{s.integer(0), s.integer(1), s.text(2), s.integer(3), !s.isNull(4)};
}

void NotificationsStore::useLinkToken(const std::string& tokenHash, std::int64_t now) {
  Stmt s(m_db, "UPDATE telegram_link_tokens SET used_at = ? WHERE token_hash = ?");
  s.with(now, tokenHash).run();
}

void NotificationsStore::link(const LinkTokenRow& token, const std::string& chatId, const std::string& destination,
                              const std::optional<std::string>& chatTitle, const std::optional<std::string>& username,
                              std::int64_t now) {
  // The old channel is deleted before the insert, so linking again replaces it: one group per
  // organizer, one private chat per user.
  if (token.mode == "group") {
    Stmt drop(m_db, "DELETE FROM telegram_channels WHERE organizer_id = ? AND kind = 'group'");
    drop.with(token.organizerId).run();
  } else {
    Stmt drop(m_db, "DELETE FROM telegram_channels WHERE organizer_id = ? AND kind = 'private' AND user_id = ?");
    drop.with(token.organizerId, token.userId).run();
  }
  Stmt s(m_db,
         "INSERT INTO telegram_channels (organizer_id, user_id, kind, chat_id, destination, chat_title,"
         " linked_by_telegram_username, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  // Stays empty for a group, which is stored with a NULL user_id; the queries therefore match
  // groups by kind and not by user.
  std::optional<std::int64_t> owner;
  if (token.mode == "private") owner = token.userId;
  s.with(token.organizerId, owner, token.mode, chatId, destination, chatTitle, username, now).run();
}

// The organizer condition keeps an id belonging to another organizer from matching.
bool NotificationsStore::unlink(std::int64_t channelId, std::int64_t organizerId, std::int64_t userId) {
  Stmt s(m_db, "DELETE FROM telegram_channels WHERE id = ? AND organizer_id = ? AND (kind = 'group' OR user_id = ?)");
  s.with(channelId, organizerId, userId).run();
  // The count belongs to the delete just run, so no other statement may come between them. Zero
  // means nothing matched.
  return m_db.changes() > 0;
}
