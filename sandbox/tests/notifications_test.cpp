// Notification channels per kind and the Telegram link life cycle.
#include "test_support.h"

namespace {

// Exercises the notification settings and the Telegram link through the service's own routes. The
// matrix tests read the grouped subscriptions, flatten them, send the flat list back and compare.
// The link tests play both sides: linkToken asks for a token as the signed-in user, botLink hands
// it in as the bot, and the status route then shows the channel. A token has to be issued before
// the bot can use it, and both sides depend on the bot secret set in configure.
class NotificationsTest : public ServiceTest {
 protected:
  // The value has to equal botLink's default secret; if the two drift apart, the linking tests get
  // 401 instead of 200.
  void configure(ServiceSetup& setup) override { setup.config.telegramBotSecret = "bot-secret"; }

  // The deep link's token, as the bot would read it from the link.
  std::string linkToken(const std::string& mode, const std::string& token) {
    auto r = callJson("POST", "/settings/notifications/telegram/link-token", {{"mode", mode}}, token);
    EXPECT_EQ(r.status, 200) << r.raw;
    auto link = r.body["data"]["deep_link"].get<std::string>();
    // Everything after the first '=' is the token, so "...?start=abc" gives "abc". Without any '='
    // the position npos + 1 wraps to 0 and the whole link comes back.
    return link.substr(link.find('=') + 1);
  }
  // The access token is left empty: the bot proves itself by the X-Bot-Secret header, not by a
  // user's session.
  Response botLink(const json& body, const std::string& secret = "bot-secret") {
    return call("POST", "/telegram/bot/link", body.dump(), "", {{"X-Bot-Secret", secret}});
  }
};

// The GET answer is grouped, while the PUT takes one flat list. Group and item order is kept, so
// list[0] is the first item of the first group, and labels are left out of the comparison.
json flatten(const json& matrix) {
  json list = json::array();
  for (const auto& group : matrix["groups"])
    for (const auto& item : group["items"])
      list.push_back({{"event_type", item["event_type"]},
                      {"push_enabled", item["push_enabled"]},
                      {"email_enabled", item["email_enabled"]},
                      {"telegram_enabled", item["telegram_enabled"]},
                      {"in_app_enabled", item["in_app_enabled"]}});
  return list;
}

TEST_F(NotificationsTest, TheWholeMatrixIsSavedAndAnswered) {
  auto token = demoToken();
  auto matrix = call("GET", "/settings/notification-subscriptions", "", token).body["data"];
  ASSERT_FALSE(matrix["groups"].empty());
  EXPECT_EQ(matrix["groups"][0]["items"][0]["event_type"], "order_created");
  auto list = flatten(matrix);
  list[0]["telegram_enabled"] = true;
  list[1]["email_enabled"] = false;
  auto saved = callJson("PUT", "/settings/notification-subscriptions", {{"subscriptions", list}}, token);
  ASSERT_EQ(saved.status, 200) << saved.raw;
  EXPECT_EQ(flatten(saved.body["data"]), list);
  // Read again after the save, so an answer that merely echoes the request would not be enough.
  EXPECT_EQ(flatten(call("GET", "/settings/notification-subscriptions", "", token).body["data"]), list);
}

TEST_F(NotificationsTest, TextsFollowTheClientLanguage) {
  auto r = call("GET", "/settings/notification-subscriptions", "", demoToken(), {{"X-Language", "sr"}});
  EXPECT_EQ(r.body["data"]["groups"][0]["group_label"], "Porudžbine");
}

TEST_F(NotificationsTest, RefusedSavesChangeNothing) {
  auto token = demoToken();
  auto before = call("GET", "/settings/notification-subscriptions", "", token).body["data"];
  struct Row {
    const char* name;
    json body;
    const char* field;
  };
  auto list = flatten(before);
  auto unknown = list;
  unknown[0]["event_type"] = "no_such_kind";
  auto missing = list;
  // The flag is dropped from the second item, which is why the error key below carries index 1.
  missing[1].erase("push_enabled");
  for (const auto& row :
       std::vector<Row>{{"not a list", {{"subscriptions", "all"}}, "subscriptions"},
                        {"unknown kind", {{"subscriptions", unknown}}, "subscriptions.0.event_type"},
                        {"missing flag", {{"subscriptions", missing}}, "subscriptions.1.push_enabled"}}) {
    auto r = callJson("PUT", "/settings/notification-subscriptions", row.body, token);
    EXPECT_EQ(r.status, 422) << row.name;
    EXPECT_TRUE(r.body["errors"].contains(row.field)) << row.name << ": " << r.raw;
  }
  EXPECT_EQ(call("GET", "/settings/notification-subscriptions", "", token).body["data"], before);
}

TEST_F(NotificationsTest, LinkingAndUnlinkingAPrivateChat) {
  auto token = demoToken();
  auto status = call("GET", "/settings/notifications/telegram/status", "", token).body["data"];
  EXPECT_EQ(status["bot"]["configured"], true);
  EXPECT_EQ(status["can_manage_group"], true);
  EXPECT_TRUE(status["private"].is_null());

  auto linked = botLink({{"token", linkToken("private", token)}, {"chat_id", "42"}, {"username", "ana"}});
  ASSERT_EQ(linked.status, 200) << linked.raw;
  auto channel = call("GET", "/settings/notifications/telegram/status", "", token).body["data"]["private"];
  EXPECT_EQ(channel["linked_by_telegram_username"], "ana");
  EXPECT_EQ(channel["destination"], "@ana");

  auto id = channel["id"].get<std::int64_t>();
  auto other = registerAccount("Other", "other@zentia.test");
  // The stranger tries while the channel still exists; after the owner's delete a 404 would prove
  // nothing about ownership.
  EXPECT_EQ(call("DELETE", "/settings/notifications/telegram/channels/" + std::to_string(id), "", other).status, 404);
  EXPECT_EQ(call("DELETE", "/settings/notifications/telegram/channels/" + std::to_string(id), "", token).status, 200);
  EXPECT_TRUE(call("GET", "/settings/notifications/telegram/status", "", token).body["data"]["private"].is_null());
}

TEST_F(NotificationsTest, LinkTokensAreRefusedWhenUnusable) {
  auto token = demoToken();
  auto used = linkToken("private", token);
  ASSERT_EQ(botLink({{"token", used}, {"chat_id", "1"}}).status, 200);
  // Issued before the clock moves, so that it has aged 601 seconds when the bot hands it in.
  auto expired = linkToken("group", token);
  clock.advance(601);
  struct Row {
    const char* name;
    json body;
    std::string secret;
    int status;
  };
  // The last row sends a spent token with a wrong secret and expects 401, not 422: the secret is
  // judged before the token.
  for (const auto& row : std::vector<Row>{
           {"expired", {{"token", expired}, {"chat_id", "2"}}, "bot-secret", 422},
           {"already used", {{"token", used}, {"chat_id", "3"}}, "bot-secret", 422},
           {"unknown", {{"token", "nope"}, {"chat_id", "4"}}, "bot-secret", 422},
           {"wrong bot secret", {{"token", used}, {"chat_id", "5"}}, "guess", 401},
       }) {
    auto r = botLink(row.body, row.secret);
    EXPECT_EQ(r.status, row.status) << row.name << ": " << r.raw;
  }
  // Three of the rows share status 422, so the message is checked as well to tell an expired token
  // from the others.
  EXPECT_NE(
      botLink({{"token", expired}, {"chat_id", "2"}}).body["errors"]["token"][0].get<std::string>().find("expired"),
      std::string::npos);
}

TEST_F(NotificationsTest, OnlyTheOwnerManagesTheGroupChat) {
  auto other = registerAccount("Other", "other@zentia.test");
  EXPECT_EQ(callJson("POST", "/settings/notifications/telegram/link-token", {{"mode", "sideways"}}, other).status, 422);
  // A newly registered account is its own organizer's owner.
  EXPECT_EQ(callJson("POST", "/settings/notifications/telegram/link-token", {{"mode", "group"}}, other).status, 200);
}

}  // namespace
