#pragma once
// A user's notification channels per kind, and the Telegram chats linked to the service's bot.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct ChannelFlags {
  bool push, email, telegram, inApp;
};

struct LinkTokenRow {
  std::int64_t organizerId = 0;
  std::int64_t userId = 0;
  std::string mode;
  std::int64_t expiresAt = 0;
  bool used = false;
};

class NotificationsStore {
 public:
  explicit NotificationsStore(Db& db) : m_db(db) {}

  // The whole matrix in catalogue order, with texts in the given language.
  nlohmann::json matrix(std::int64_t userId, const std::string& language);
  void setFlags(std::int64_t userId, const std::string& eventType, const ChannelFlags& flags);

  // The user who first owned the organizer account manages its group chat.
  bool canManageGroup(std::int64_t userId, std::int64_t organizerId);
  nlohmann::json channel(std::int64_t organizerId, std::int64_t userId, const std::string& kind);
  void addLinkToken(const std::string& tokenHash, std::int64_t organizerId, std::int64_t userId,
                    const std::string& mode, std::int64_t expiresAt);
  std::optional<LinkTokenRow> linkToken(const std::string& tokenHash);
  void useLinkToken(const std::string& tokenHash, std::int64_t now);
  // Links a chat, replacing the user's private chat or the organizer's group chat.
  void link(const LinkTokenRow& token, const std::string& chatId, const std::string& destination,
            const std::optional<std::string>& chatTitle, const std::optional<std::string>& username, std::int64_t now);
  // Removes a channel the caller may see; false when there is none.
  bool unlink(std::int64_t channelId, std::int64_t organizerId, std::int64_t userId);

 private:
  Db& m_db;
};
