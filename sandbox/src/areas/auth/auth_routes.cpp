// Sign-in, registration, token refresh and the account endpoints under /auth.
#include "areas/area.h"
#include "areas/auth/auth_demo.h"
#include "areas/auth/auth_guard.h"
#include "areas/auth/auth_store.h"
#include "areas/auth/login_throttle.h"
#include "core/business_constants.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/crypto.h"
#include "util/time_format.h"
#include "util/validate.h"

namespace {

// Login and registration share this reply shape. The organizer field becomes JSON null if its row
// is gone, because organizerJson returns null rather than throwing.
nlohmann::json sessionPayload(AuthStore& store, const UserRecord& user, const IssuedToken& token) {
  return {{"access_token", token.token},
          {"token_type", "Bearer"},
          {"expires_in", token.expiresIn},
          {"user", userJson(user)},
          {"organizer", store.organizerJson(user.organizerId)}};
}

// Only the three exact codes pass; a value such as "ru-RU" falls back to "en". Registration stores
// the result as the new organizer's locale.
std::string requestLocale(const Call& call) {
  auto lang = call.header("X-Language");
  return lang == "ru" || lang == "en" || lang == "sr" ? lang : "en";
}

bool isKnownTimezone(Db& db, const std::string& name) {
  Stmt s(db, "SELECT 1 FROM timezones WHERE name = ?");
  s.with(name);
  return s.step();
}

// Verifies against a fixed hash when the account does not exist, so that a wrong address
// takes as long as a wrong password.
bool checkPassword(const std::optional<UserRecord>& user, const std::string& password, PasswordCost cost) {
  // Hashed once, on the first call of any kind, with that call's cost, and kept for the life of
  // the process. It has to use the configured cost, or checking against it would take a different
  // time than checking a real hash.
  static const std::string decoy = hashPassword("decoy password for timing", cost);
  // An account without a password hash is treated like a missing one, so it can never sign in with
  // a password.
  if (!user || !user->passwordHash) {
    (void)verifyPassword(decoy, password);
    return false;
  }
  return verifyPassword(*user->passwordHash, password);
}

// The order matters here: the throttle admits the attempt before any hashing, the password is
// judged before the account state is revealed, and the deletion date is checked before noteSignIn
// clears it.
Reply login(Call& call) {
  Fields f(call.body());
  auto email = f.email("email", true);
  auto password = f.text("password", TextRule{true, false, 0, kPasswordMaxLength});
  f.throwIfInvalid();

  auto& app = call.app();
  const auto& client = call.http().remote_addr;
  // Counts as failed when this function ends, unless the password proves right.
  auto attempt = app.loginThrottle.admit(*email, client, app.clock.now());
  // A refused attempt ends before the account lookup and the hashing. The wait goes out twice, in
  // the message and as retryAfter, so a wait of 4 reads "Try again in 4 seconds".
  if (!attempt.admitted()) {
    ApiError e(429, "too_many_attempts",
               "Too many failed sign-in attempts. Try again in " + std::to_string(attempt.wait()) + " seconds.");
    e.retryAfter = attempt.wait();
    throw e;
  }
  std::optional<UserRecord> user;
  {
    // The inner block gives the connection back before the slow password check; a second one is
    // leased afterwards.
    auto db = app.db.lease();
    user = AuthStore(*db, app.clock, app.config).findUserByEmail(*email);
  }
  // Hashing runs without holding a database connection.
  bool matches = checkPassword(user, *password, app.config.passwordCost);

  auto db = app.db.lease();
  AuthStore store(*db, app.clock, app.config);
  // This must come before user is dereferenced: a match implies that the account was found. An
  // unknown address and a wrong password get the same answer.
  if (!matches) throw ApiError(401, "invalid_credentials", "These credentials do not match our records.");
  if (store.isUnlinked(*user)) throw ApiError::forbidden("This account has been deleted.");
  // Clears the failures of this e-mail and client pair. Those counted for the client as a whole
  // stay, so one good sign-in does not reset an address that keeps failing on other accounts.
  attempt.succeeded();
  store.noteSignIn(user->id);
  // Read again because noteSignIn has just cleared the deletion dates; the earlier copy would
  // still report a pending request.
  user = store.findUser(user->id);
  return Reply::ok(sessionPayload(store, *user, store.issueToken(user->id)));
}

// The e-mail is checked twice: here, to refuse a taken one before paying for the hash, and again
// inside the transaction of createAccount, since another registration may take it while the hash
// is computed.
Reply registerAccount(Call& call) {
  Fields f(call.body());
  auto name = f.text("name", TextRule{true, true, 1, 255});
  auto email = f.email("email", true);
  auto password = f.text("password", TextRule{true, false, 8, kPasswordMaxLength});
  auto timezone = f.text("timezone", TextRule{false, true, 0, 64});
  f.throwIfInvalid();

  auto& app = call.app();
  NewAccount account{*name, *email, std::nullopt, requestLocale(call), "UTC"};
  {
    auto db = app.db.lease();
    // An unknown timezone is not an error; the account silently keeps UTC.
    if (timezone && isKnownTimezone(*db, *timezone)) account.timezone = *timezone;
    if (AuthStore(*db, app.clock, app.config).findUserByEmail(*email))
      throw ApiError::invalidField("email", "The email has already been taken.");
  }
  // Runs between two leases, so no connection is held while hashing.
  account.passwordHash = hashPassword(*password, app.config.passwordCost);
  auto db = app.db.lease();
  AuthStore store(*db, app.clock, app.config);
  auto user = store.createAccount(account);
  return Reply::ok(sessionPayload(store, user, store.issueToken(user.id)));
}

// The reply carries only the new token, without user or organizer. The client must switch to it at
// once, because the old one is revoked in the same transaction.
Reply refresh(Call& call) {
  auto token = bearerToken(call);
  if (!token) throw ApiError::unauthorized();
  auto& app = call.app();
  auto db = app.db.lease();
  auto issued = AuthStore(*db, app.clock, app.config).refresh(*token);
  return Reply::ok({{"access_token", issued.token}, {"token_type", "Bearer"}, {"expires_in", issued.expiresIn}});
}

// Revokes only the token this call came with; other sessions of the same user go on working.
Reply logout(Call& call) {
  const auto& principal = call.principal();
  auto& app = call.app();
  auto db = app.db.lease();
  AuthStore(*db, app.clock, app.config).revoke(principal.tokenId);
  return Reply::ok(nullptr);
}

Reply me(Call& call) {
  const auto& principal = call.principal();
  auto& app = call.app();
  auto db = app.db.lease();
  AuthStore store(*db, app.clock, app.config);
  auto user = store.findUser(principal.userId);
  // The user is looked up anew, so a row that has disappeared since the token check gives a 401
  // instead of an empty dereference.
  if (!user) throw ApiError::unauthorized();
  return Reply::ok({{"user", userJson(*user)}, {"organizer", store.organizerJson(user->organizerId)}});
}

Reply identity(Call& call) {
  const auto& principal = call.principal();
  auto& app = call.app();
  auto db = app.db.lease();
  auto user = AuthStore(*db, app.clock, app.config).findUser(principal.userId);
  if (!user) throw ApiError::unauthorized();
  return Reply::ok({{"is_password_set", user->passwordHash.has_value()},
                    {"email", user->email},
                    {"providers", nlohmann::json::array()}});
}

// A request for an address without an account is recorded too, with a null user id.
Reply forgotPassword(Call& call) {
  Fields f(call.body());
  auto email = f.email("email", true);
  f.throwIfInvalid();
  auto& app = call.app();
  auto db = app.db.lease();
  AuthStore store(*db, app.clock, app.config);
  auto user = store.findUserByEmail(*email);
  store.recordPasswordReset(*email, user ? std::optional(user->id) : std::nullopt, call.http().remote_addr);
  // The same answer whether or not the address has an account.
  return Reply::json(200,
                     envelope::okWithMessage(nullptr, "If this address has an account, a reset link is on its way."));
}

// Never returns a reply: "google" and "apple", matched exactly, end in 422, and any other name in
// 404.
Reply providerSignIn(Call& call) {
  auto provider = call.param("provider");
  std::string label = provider == "google" ? "Google" : provider == "apple" ? "Apple" : "";
  if (label.empty()) throw ApiError::notFound("Unknown sign-in provider.");
  throw ApiError(422, "provider_not_configured", "Sign-in with " + label + " is not configured on this service.");
}

// Users with a password must confirm with it; an account without one needs only its token. The
// password is verified between two leases, so hashing holds no connection.
Reply requestDeletion(Call& call) {
  const auto& principal = call.principal();
  Fields f(call.body());
  auto reason = f.text("reason", TextRule{false, true, 0, 1000});
  auto password = f.text("password", TextRule{false, false, 0, kPasswordMaxLength});
  auto& app = call.app();
  std::optional<UserRecord> user;
  {
    auto db = app.db.lease();
    user = AuthStore(*db, app.clock, app.config).findUser(principal.userId);
  }
  if (!user) throw ApiError::unauthorized();
  // The failed() test avoids a second error on a password that was already rejected. After
  // throwIfInvalid, a user with a hash is certain to have sent a password, which makes the
  // dereference below valid.
  if (user->passwordHash && !password && !f.failed("password")) f.fail("password", "Enter your password to confirm.");
  f.throwIfInvalid();
  if (user->passwordHash && !verifyPassword(*user->passwordHash, *password))
    throw ApiError::invalidField("password", "The password is incorrect.");

  auto db = app.db.lease();
  AuthStore store(*db, app.clock, app.config);
  store.requestDeletion(user->id, reason);
  // Read back from the table, since a repeated request leaves the first dates in place and the
  // reply must show those.
  return Reply::ok(userJson(*store.findUser(user->id)));
}

Reply cancelDeletion(Call& call) {
  const auto& principal = call.principal();
  auto& app = call.app();
  auto db = app.db.lease();
  AuthStore store(*db, app.clock, app.config);
  store.cancelDeletion(principal.userId);
  return Reply::ok(userJson(*store.findUser(principal.userId)));
}

// Handlers that use call.principal() must be registered with organizer access, because the sign-in
// check runs only for those routes.
void registerAuthRoutes(Router& router) {
  constexpr auto pub = Access::Public;
  constexpr auto org = Access::Organizer;
  router.post("/auth/login", pub, login);
  router.post("/auth/register", pub, registerAccount);
  // Public: it reads the token itself, since an expired one may still be exchanged.
  router.post("/auth/refresh", pub, refresh);
  router.post("/auth/logout", org, logout);
  router.get("/auth/me", org, me);
  router.get("/auth/identity", org, identity);
  router.post("/auth/forgot-password", pub, forgotPassword);
  router.post("/auth/oauth/{provider}", pub, providerSignIn);
  router.post("/auth/account/delete-request", org, requestDeletion);
  router.post("/auth/account/delete-cancel", org, cancelDeletion);
}

}  // namespace

// The extern is needed: a namespace-scope const is otherwise local to its file, and the list in
// areas.cpp could not link to it.
extern const Area kAuthArea{"auth", registerAuthRoutes, seedAuthDemo};
