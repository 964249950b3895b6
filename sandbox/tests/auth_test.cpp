// Sign-in, registration, tokens, failed-login waits and account deletion.
#include "areas/auth/auth_store.h"
#include "test_support.h"
#include "util/crypto.h"
#include "util/time_format.h"

namespace {

// Drives the authentication endpoints through the fixture's HTTP calls, and reads or writes the
// database directly where an answer cannot show what was stored. A typical test takes a token,
// changes one condition and calls again with that same token, so the order of its steps matters.
// Expiry, waits and grace periods are reached by advancing the fixture's clock rather than by
// sleeping, which lets the tests hit exact seconds. The last fixture repeats the deletion check
// under a different configured grace period.
class AuthTest : public ServiceTest {};

json loginBody(const std::string& email, const std::string& password) {
  // Both entries are pairs that begin with a string, so the JSON library builds an object from
  // them rather than an array of arrays.
  return {{"email", email}, {"password", password}};
}

TEST_F(AuthTest, SignInAndRegistrationAnswers) {
  // Credentials that are well formed but wrong get 401, for a known and an unknown account alike,
  // while malformed input gets 422 with its messages keyed by field. The short password has 7
  // characters against a minimum of 8, and the name " Jane Doe " comes back without its outer
  // spaces.
  runCases({
      {"demo signs in", "POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword).dump(), false, 200,
       "/data/user/email", kDemoEmail},
      {"session carries expiry", "POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword).dump(), false, 200,
       "/data/expires_in", 3600},
      {"session carries organizer", "POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword).dump(), false, 200,
       "/data/organizer/name", "Zentia Demo Events"},
      {"e-mail case does not matter", "POST", "/auth/login", loginBody("DEMO@zentia.test", kDemoPassword).dump(), false,
       200, "/data/user/id", nullptr},
      {"wrong password", "POST", "/auth/login", loginBody(kDemoEmail, "nope-nope").dump(), false, 401, "/message",
       "These credentials do not match our records."},
      {"unknown account", "POST", "/auth/login", loginBody("nobody@zentia.test", "whatever1").dump(), false, 401,
       "/success", false},
      {"invalid e-mail", "POST", "/auth/login", loginBody("demo@zentia.t", "x").dump(), false, 422, "/errors/email/0",
       "The email must be a valid email address."},
      {"missing password", "POST", "/auth/login", R"({"email":"demo@zentia.test"})", false, 422, "/errors/password/0",
       "The password field is required."},
      {"empty body", "POST", "/auth/login", "", false, 422, "/errors/email", nullptr},
      {"register", "POST", "/auth/register",
       R"({"name":" Jane Doe ","email":"jane@zentia.test","password":"12345678"})", false, 200, "/data/user/name",
       "Jane Doe"},
      {"register twice", "POST", "/auth/register",
       R"({"name":"Jane","email":"JANE@zentia.test","password":"12345678"})", false, 422, "/errors/email/0",
       "The email has already been taken."},
      {"register short password", "POST", "/auth/register",
       R"({"name":"Jo","email":"jo@zentia.test","password":"1234567"})", false, 422, "/errors/password/0",
       "The password must be at least 8 characters."},
      {"register blank name", "POST", "/auth/register",
       R"({"name":"   ","email":"jo@zentia.test","password":"12345678"})", false, 422, "/errors/name", nullptr},
      {"registered account signs in", "POST", "/auth/login", loginBody("jane@zentia.test", "12345678").dump(), false,
       200, "/data/user/email", "jane@zentia.test"},
  });
}

TEST_F(AuthTest, ProfileEndpointsNeedAValidToken) {
  auto token = demoToken();
  runCases({
      {"me without token", "GET", "/auth/me", "", false, 401, "/success", false},
      {"identity without token", "GET", "/auth/identity", "", false, 401, "/success", false},
      {"me", "GET", "/auth/me", "", true, 200, "/data/user/email", kDemoEmail},
      {"me has no deletion", "GET", "/auth/me", "", true, 200, "/data/user/deletion_requested_at", nullptr},
      {"identity", "GET", "/auth/identity", "", true, 200, "/data/is_password_set", true},
  });
  EXPECT_EQ(call("GET", "/auth/me", "", "not-a-token").status, 401);
  // The token itself is good here and only the scheme is wrong, so the refusal shows that the
  // Bearer scheme is required too.
  EXPECT_EQ(call("GET", "/auth/me", "", "", {{"Authorization", "Basic " + token}}).status, 401);
}

TEST_F(AuthTest, SecretsAreStoredOnlyAsHashes) {
  auto token = demoToken();
  // The query has no filter and reads the first row, so the token under test must be the one
  // stored there. Another sign-in before this point could put a different row under the
  // comparison.
  Stmt tokens(db(), "SELECT token_hash FROM access_tokens");
  ASSERT_TRUE(tokens.step());
  EXPECT_EQ(tokens.text(0), sha256Hex(token));
  EXPECT_EQ(token.size(), 64u);  // 256 bits in hex
  Stmt users(db(), "SELECT password_hash FROM users WHERE email = ?");
  users.with(kDemoEmail);
  ASSERT_TRUE(users.step());
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with this prefix.
  EXPECT_EQ(users.text(0).rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(users.text(0).find(kDemoPassword), std::string::npos);
  // A second sign-in issues a token of its own instead of handing out the first one again.
  EXPECT_NE(login(kDemoEmail, kDemoPassword), token);
}

TEST_F(AuthTest, ExpiredTokenIsRefusedAndCanBeRefreshedOnce) {
  auto token = demoToken();
  // 3600 is the expires_in of a new session. The token is refused at exactly that age, so its last
  // valid second is 3599.
  clock.advance(3600);
  auto expired = call("GET", "/auth/me", "", token);
  EXPECT_EQ(expired.status, 401);
  // The code sets an expired token apart from other 401 answers: this one can still be exchanged.
  EXPECT_EQ(expired.body["code"], "token_expired");

  // There is no separate refresh token; the expired access token is itself what gets exchanged.
  auto refreshed = call("POST", "/auth/refresh", "{}", token);
  // A fatal check, because reading access_token as a string from an error answer would throw.
  ASSERT_EQ(refreshed.status, 200) << refreshed.raw;
  auto fresh = refreshed.body["data"]["access_token"].get<std::string>();
  EXPECT_EQ(refreshed.body["data"]["expires_in"], 3600);
  EXPECT_NE(fresh, token);
  EXPECT_EQ(call("GET", "/auth/me", "", fresh).status, 200);
  // The exchanged token is spent.
  EXPECT_EQ(call("POST", "/auth/refresh", "{}", token).status, 401);
  EXPECT_EQ(call("POST", "/auth/refresh", "{}", "unknown-token").status, 401);
  EXPECT_EQ(call("POST", "/auth/refresh", "{}").status, 401);
}

TEST_F(AuthTest, RefreshWindowEnds) {
  auto token = demoToken();
  // One hour of validity plus 30 days comes to 2595600 seconds after issue. The test above still
  // refreshes at 3600, so together the two place the end of the window after that age and no later
  // than this one.
  clock.advance(3600 + 30 * 86400);
  EXPECT_EQ(call("POST", "/auth/refresh", "{}", token).status, 401);
}

TEST_F(AuthTest, LogoutRevokesTheToken) {
  auto token = demoToken();
  EXPECT_EQ(call("POST", "/auth/logout", "", token).status, 200);
  EXPECT_EQ(call("GET", "/auth/me", "", token).status, 401);
  // A logout that merely expired the token would pass the check above and still let it be
  // exchanged for a new one, so refresh has to be refused as well.
  EXPECT_EQ(call("POST", "/auth/refresh", "{}", token).status, 401);
}

TEST_F(AuthTest, RepeatedFailuresImposeGrowingWaitPerAddress) {
  auto wrong = loginBody(kDemoEmail, "wrong-password").dump();
  // All five failures are still answered 401; the wait applies from the next attempt on.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(call("POST", "/auth/login", wrong).status, 401) << i;
  // Fifth failure: one second of waiting, even for the right password.
  auto locked = callJson("POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword));
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.header("Retry-After"), "1");
  // Another address is not affected.
  registerAccount("Other", "other@zentia.test");
  // The same client gets in with another e-mail, so failures are counted by the e-mail tried and
  // not by the caller.
  EXPECT_EQ(callJson("POST", "/auth/login", loginBody("other@zentia.test", "password-123")).status, 200);

  // Advancing by exactly the announced second is enough: the next attempt is judged on its
  // password again.
  clock.advance(1);
  // The sixth failure is answered 401 and raises the wait from 1 second to 2, which the attempt
  // after it runs into.
  EXPECT_EQ(call("POST", "/auth/login", wrong).status, 401);
  auto longer = call("POST", "/auth/login", wrong);
  EXPECT_EQ(longer.status, 429);
  EXPECT_EQ(longer.header("Retry-After"), "2");
  clock.advance(2);
  EXPECT_EQ(callJson("POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword)).status, 200);
  // Success clears the count.
  EXPECT_EQ(call("POST", "/auth/login", wrong).status, 401);
  // Had the count stayed at six, the wrong password above would have been the seventh failure and
  // this sign-in would meet 429.
  EXPECT_EQ(callJson("POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword)).status, 200);
}

TEST_F(AuthTest, ForgotPasswordIsRecordedAndAnswersAlike) {
  auto known = callJson("POST", "/auth/forgot-password", json{{"email", kDemoEmail}});
  auto unknown = callJson("POST", "/auth/forgot-password", json{{"email", "ghost@zentia.test"}});
  EXPECT_EQ(known.status, 200);
  EXPECT_EQ(unknown.status, 200);
  // Comparing whole bodies shows that the answer does not give away whether an account exists.
  EXPECT_EQ(known.body, unknown.body);
  EXPECT_EQ(callJson("POST", "/auth/forgot-password", json{{"email", ".bad@zentia.test"}}).status, 422);
  // count(user_id) skips nulls. Two rows with one user mean that the unknown address is recorded
  // without a user, and that the malformed one is not recorded at all.
  Stmt rows(db(), "SELECT count(*), count(user_id) FROM password_reset_requests");
  // An aggregate without GROUP BY yields exactly one row, so the result of step() needs no check.
  rows.step();
  EXPECT_EQ(rows.integer(0), 2);
  EXPECT_EQ(rows.integer(1), 1);
}

TEST_F(AuthTest, ProviderSignInIsRefusedClearly) {
  // A provider the service knows but has no settings for gets 422 with a code; a name it does not
  // know gets 404.
  runCases({
      {"google", "POST", "/auth/oauth/google", R"({"id_token":"x","locale":"en"})", false, 422, "/message",
       "Sign-in with Google is not configured on this service."},
      {"apple", "POST", "/auth/oauth/apple", R"({"id_token":"x","locale":"en"})", false, 422, "/code",
       "provider_not_configured"},
      {"unknown provider", "POST", "/auth/oauth/facebook", "{}", false, 404, "/success", false},
  });
}

TEST_F(AuthTest, DeletionRequestNeedsThePasswordAndStartsTheGracePeriod) {
  auto token = demoToken();
  // With a valid token a wrong password is a field error, 422, and 401 is left for the missing
  // token. The 1001-character reason is sent with the right password, so only its length can be
  // what is refused.
  runCases({
      {"no password", "POST", "/auth/account/delete-request", R"({"reason":"bye"})", true, 422, "/errors/password/0",
       "Enter your password to confirm."},
      {"wrong password", "POST", "/auth/account/delete-request", R"({"password":"nope"})", true, 422,
       "/errors/password/0", "The password is incorrect."},
      {"reason too long", "POST", "/auth/account/delete-request",
       json{{"password", kDemoPassword}, {"reason", std::string(1001, 'x')}}.dump(), true, 422, "/errors/reason",
       nullptr},
      {"without token", "POST", "/auth/account/delete-request", "{}", false, 401, "/success", false},
  });
  auto ok =
      callJson("POST", "/auth/account/delete-request", json{{"password", kDemoPassword}, {"reason", "  "}}, token);
  ASSERT_EQ(ok.status, 200) << ok.raw;
  // The copy is needed: the response is a temporary, and a reference into its body would dangle
  // after this statement.
  auto me = call("GET", "/auth/me", "", token).body["data"]["user"];
  EXPECT_EQ(me["deletion_requested_at"], isoUtc(kTestStart));
  EXPECT_EQ(me["deletion_scheduled_at"], isoUtc(kTestStart + 30 * 86400));

  // Asking again later does not move the dates.
  clock.advance(600);
  // If this second request restarted the period, the scheduled date would come out 600 seconds
  // later than the one expected below.
  callJson("POST", "/auth/account/delete-request", json{{"password", kDemoPassword}}, token);
  EXPECT_EQ(call("GET", "/auth/me", "", token).body["data"]["user"]["deletion_scheduled_at"],
            isoUtc(kTestStart + 30 * 86400));

  // Withdrawing the request takes only the token, unlike making it, which also takes the password.
  EXPECT_EQ(call("POST", "/auth/account/delete-cancel", "", token).status, 200);
  EXPECT_TRUE(call("GET", "/auth/me", "", token).body["data"]["user"]["deletion_requested_at"].is_null());
}

TEST_F(AuthTest, SigningInAgainWithdrawsTheDeletionRequest) {
  auto token = demoToken();
  callJson("POST", "/auth/account/delete-request", json{{"password", kDemoPassword}}, token);
  // No cancel call is made; the sign-in alone has to clear the dates.
  auto again = login(kDemoEmail, kDemoPassword);
  EXPECT_TRUE(call("GET", "/auth/me", "", again).body["data"]["user"]["deletion_scheduled_at"].is_null());
}

TEST_F(AuthTest, AfterTheGracePeriodTheAccountIsUnlinked) {
  auto token = demoToken();
  callJson("POST", "/auth/account/delete-request", json{{"password", kDemoPassword}}, token);
  // This lands exactly on the scheduled date, so the account counts as deleted from that second
  // on.
  clock.advance(30 * 86400);
  // The token's hour is long over, so expiry alone would explain this 401. The 403 on sign-in
  // below is what shows that the account is gone.
  EXPECT_EQ(call("GET", "/auth/me", "", token).status, 401);
  EXPECT_EQ(call("POST", "/auth/refresh", "{}", token).status, 401);
  auto r = callJson("POST", "/auth/login", loginBody(kDemoEmail, kDemoPassword));
  EXPECT_EQ(r.status, 403);
  EXPECT_EQ(r.body["message"], "This account has been deleted.");
}

TEST_F(AuthTest, AccountWithoutPasswordRequestsDeletionWithoutOne) {
  // The user row names organizer 900, so the organizer is written first. Fixed ids let the token
  // be issued below without looking anything up.
  db().exec("INSERT INTO organizers (id, name, created_at) VALUES (900, 'Provider Org', 0)");
  // password_hash is left out, which is what makes this an account without a password.
  db().exec("INSERT INTO users (id, organizer_id, name, email, created_at) VALUES (900, 900, 'P', 'p@zentia.test', 0)");
  ServiceConfig config;
  // With no password there is no sign-in to obtain a token from, so a store on the test's own
  // database and clock issues one directly.
  auto issued = AuthStore(db(), clock, config).issueToken(900);
  EXPECT_EQ(call("GET", "/auth/identity", "", issued.token).body["data"]["is_password_set"], false);
  // An empty body is accepted here, where the demo account gets 422 for leaving out its password.
  EXPECT_EQ(call("POST", "/auth/account/delete-request", "", issued.token).status, 200);
  // Such an account cannot sign in with a password at all.
  EXPECT_EQ(callJson("POST", "/auth/login", loginBody("p@zentia.test", "anything1")).status, 401);
}

// Runs the service with a grace period of 14 days, so a period of 30 fixed anywhere in the code
// would show up as a wrong number or date.
class ShortGraceTest : public ServiceTest {
  void configure(ServiceSetup& setup) override { setup.config.deletionGraceDays = 14; }
};

TEST_F(ShortGraceTest, GracePeriodFollowsTheConfiguration) {
  auto token = demoToken();
  // The number told to clients and the date applied below must both follow the one setting; 14
  // days are 1209600 seconds.
  EXPECT_EQ(call("GET", "/mobile/config?platform=web").body["data"]["account_deletion_grace_days"], 14);
  callJson("POST", "/auth/account/delete-request", json{{"password", kDemoPassword}}, token);
  EXPECT_EQ(call("GET", "/auth/me", "", token).body["data"]["user"]["deletion_scheduled_at"],
            isoUtc(kTestStart + 14 * 86400));
}

}  // namespace
