// Notification channels per kind and the Telegram links of the service's bot.
#include <sodium.h>

#include "areas/area.h"
#include "areas/notifications/notification_catalog.h"
#include "areas/notifications/notifications_store.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/crypto.h"
#include "util/validate.h"

namespace {

// Passed on as sent; the catalog matches it by prefix and reads English for what it does not know.
std::string language(Call& call) { return call.header("X-Language"); }

Reply showSubscriptions(Call& call) {
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    return Reply::ok(NotificationsStore(s.db()).matrix(s.principal().userId, language(call)));
  });
}

// The whole matrix is sent each time; kinds left out keep their stored channels.
Reply updateSubscriptions(Call& call) {
  // A missing member becomes a null value, so absent and wrongly typed lists are refused by the
  // same check.
  const auto& body = call.body();
  const auto& list = body.contains("subscriptions") ? body["subscriptions"] : nlohmann::json();
  if (!list.is_array()) throw ApiError::invalidField("subscriptions", "The subscriptions must be a list.");
  Fields all(body);
  // Valid entries wait here until the whole list has been checked, so one bad entry means no row
  // is written.
  std::vector<std::pair<std::string, ChannelFlags>> rows;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Errors are keyed by position, counted from zero: the third entry reports under
    // "subscriptions.2".
    auto prefix = "subscriptions." + std::to_string(i);
    if (!list[i].is_object()) {
      all.fail(prefix, "Each subscription must be an object.");
      continue;
    }
    Fields f(list[i]);
    auto type = f.text("event_type", TextRule{true, true, 1, 64});
    if (type && !isNotificationKind(*type)) f.fail("event_type", "Unknown notification kind.");
    auto push = f.boolean("push_enabled", true);
    auto email = f.boolean("email_enabled", true);
    auto telegram = f.boolean("telegram_enabled", true);
    auto inApp = f.boolean("in_app_enabled", true);
    // Carries the entry's errors over to the list-wide Fields, so the loop can go on and the
    // answer covers the other entries too.
    all.adopt(prefix, f);
    if (type && push && email && telegram && inApp && isNotificationKind(*type))
      rows.push_back({*type, {*push, *email, *telegram, *inApp}});
  }
  all.throwIfInvalid();
  // The matrix is read back through the same store after the writes, so the answer shows the new
  // channels. If a kind appears twice in the list, the later entry wins, as setFlags overwrites.
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    NotificationsStore store(s.db());
    for (const auto& [type, flags] : rows) store.setFlags(s.principal().userId, type, flags);
    return Reply::ok(store.matrix(s.principal().userId, language(call)));
  });
}

// "private" and "group" are null while no such chat is linked, and "configured" depends on the
// bot's name alone.
Reply telegramStatus(Call& call) {
  const auto& config = call.app().config;
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    NotificationsStore store(s.db());
    auto user = s.principal().userId;
    return Reply::ok({{"bot", {{"configured", !config.telegramBot.empty()}, {"username", config.telegramBot}}},
                      {"can_manage_group", store.canManageGroup(user, s.organizerId())},
                      {"private", store.channel(s.organizerId(), user, "private")},
                      {"group", store.channel(s.organizerId(), user, "group")}});
  });
}

// Issues a one-time token inside a Telegram deep link. Whoever opens the link makes the bot call
// botLink with that token, which ties the chat to the organizer and user stored here.
Reply createLinkToken(Call& call) {
  const auto& config = call.app().config;
  Fields f(call.body());
  auto mode = f.text("mode", TextRule{true, true, 1, 16});
  if (mode && *mode != "private" && *mode != "group") f.fail("mode", "The mode must be private or group.");
  f.throwIfInvalid();
  if (config.telegramBot.empty())
    throw ApiError(503, "telegram_unavailable", "Telegram notifications are unavailable.");
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    NotificationsStore store(s.db());
    // A private chat concerns only the caller, so the owner rule applies to the group mode alone.
    if (*mode == "group" && !store.canManageGroup(s.principal().userId, s.organizerId()))
      throw ApiError::forbidden("Only the account owner can connect the team's group chat.");
    auto token = randomToken();
    // Only the hash is stored. The token itself appears once, in the link below, and cannot be
    // recovered from the table; botLink hashes what it receives to find the row.
    store.addLinkToken(sha256Hex(token), s.organizerId(), s.principal().userId, *mode,
                       s.now() + config.telegramLinkTtlSeconds);
    // Telegram opens a private chat with the bot for "start" and lets the user choose a group for
    // "startgroup".
    auto start = *mode == "group" ? "?startgroup=" : "?start=";
    return Reply::ok({{"deep_link", config.telegramLinkBase + config.telegramBot + start + token},
                      {"expires_in", config.telegramLinkTtlSeconds}});
  });
}

Reply disconnectTelegram(Call& call) {
  auto id = call.id("id", "Channel");
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    NotificationsStore store(s.db());
    auto group = store.channel(s.organizerId(), s.principal().userId, "group");
    // channel answers null when no group is linked, so the type is tested before the id is read.
    bool isGroup = group.is_object() && group["id"] == id;
    // unlink accepts a group channel from any user of the organizer; the owner rule is enforced
    // only here and must run before it.
    if (isGroup && !store.canManageGroup(s.principal().userId, s.organizerId()))
      throw ApiError::forbidden("Only the account owner can disconnect the team's group chat.");
    // An unknown id and another user's private channel give the same answer, so the caller does
    // not learn which it was.
    if (!store.unlink(id, s.organizerId(), s.principal().userId)) throw ApiError::notFound("Channel not found.");
    return Reply::ok(nullptr);
  });
}

// What the bot calls when someone opens a deep link in Telegram. The bot proves itself with
// the shared secret; without one configured the endpoint does not exist.
Reply botLink(Call& call) {
  const auto& secret = call.app().config.telegramBotSecret;
  auto given = call.header("X-Bot-Secret");
  // This must come before the comparison: an empty header would equal an empty secret.
  if (secret.empty()) throw ApiError::notFound();
  // sodium_memcmp reads the same number of bytes from both sides, so the lengths must match first.
  // Its time does not depend on where the bytes differ, unlike a plain string comparison.
  if (given.size() != secret.size() || sodium_memcmp(given.data(), secret.data(), secret.size()) != 0)
    throw ApiError::unauthorized("The bot secret is wrong.");
  Fields f(call.body());
  auto token = f.text("token", TextRule{true, true, 1, 128});
  auto chatId = f.text("chat_id", TextRule{true, true, 1, 64});
  auto chatTitle = f.text("chat_title", TextRule{false, true, 0, 255});
  auto username = f.text("username", TextRule{false, true, 0, 64});
  f.throwIfInvalid();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    NotificationsStore store(s.db());
    // The caller here is the bot, so the organizer and user come from the token's row and not from
    // a principal.
    auto hash = sha256Hex(*token);
    auto row = store.linkToken(hash);
    if (!row) throw ApiError::invalidField("token", "This link is not valid. Ask for a new one in the cabinet.");
    if (row->used)
      throw ApiError::invalidField("token", "This link was already used. Ask for a new one in the cabinet.");
    // The expiry second itself is already too late: a token with expiresAt 1000 works at 999 and
    // is refused at 1000.
    if (row->expiresAt <= s.now())
      throw ApiError::invalidField("token", "This link has expired. Ask for a new one in the cabinet.");
    // The token is spent in the same write scope that links the chat, which keeps one link from
    // connecting two chats.
    store.useLinkToken(hash, s.now());
    // The name shown for the chat, with the chat id as fallback: a group uses its title, and a
    // private chat with username "ann" becomes "@ann".
    auto destination = row->mode == "group" ? chatTitle.value_or(*chatId) : (username ? "@" + *username : *chatId);
    store.link(*row, *chatId, destination, row->mode == "group" ? chatTitle : std::nullopt,
               row->mode == "private" ? username : std::nullopt, s.now());
    return Reply::ok({{"linked", row->mode}});
  });
}

void registerNotificationsRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/settings/notification-subscriptions", org, showSubscriptions);
  router.put("/settings/notification-subscriptions", org, updateSubscriptions);
  router.get("/settings/notifications/telegram/status", org, telegramStatus);
  router.post("/settings/notifications/telegram/link-token", org, createLinkToken);
  router.del("/settings/notifications/telegram/channels/{id}", org, disconnectTelegram);
  // Public because the bot has no organizer token; botLink checks the shared secret itself.
  router.post("/telegram/bot/link", Access::Public, botLink);
}

}  // namespace

extern const Area kNotificationsArea{"notifications", registerNotificationsRoutes, nullptr};
