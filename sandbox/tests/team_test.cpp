// The team: members and roles as each role sees them, invitations, removal and leaving, and
// the rule that every guarded route refuses a role without the right, whatever a client sends.
#include "areas/team/team_demo.h"
#include "areas/team/team_permissions.h"
#include "test_support.h"

namespace {

// Checks the permission functions directly, with no service or database. A role name outside the
// known set must get no rights at all, and no role may assign its own level or a higher one.
TEST(TeamPermissions, EachRoleAndWhatItMayDo) {
  struct Row {
    const char* role;
    bool manageTeam, moderateReviews;
    // The roles this one may hand out. Any role from teamRoles() that isn't listed here must be
    // refused.
    std::vector<const char*> assigns;
  };
  for (const auto& row : std::vector<Row>{
           {"owner", true, true, {"admin", "member", "controller"}},
           {"admin", true, true, {"member", "controller"}},
           {"member", false, true, {}},
           {"controller", false, false, {}},
           {"unknown", false, false, {}},
       }) {
    SCOPED_TRACE(row.role);
    EXPECT_EQ(roleAllows(row.role, Permission::ManageTeam), row.manageTeam);
    EXPECT_EQ(roleAllows(row.role, Permission::ModerateReviews), row.moderateReviews);
    // Tries each role in teamRoles(), so refusals are checked as well as grants. For the admin
    // row, "member" is in the list and must be allowed, while "admin" is not and must be refused.
    for (const auto& role : teamRoles()) {
      bool expected = std::find_if(row.assigns.begin(), row.assigns.end(), [&](const char* r) { return role == r; }) !=
                      row.assigns.end();
      EXPECT_EQ(canAssignRole(row.role, role), expected) << "assigning " << role;
    }
  }
}

class TeamTest : public ServiceTest {
 protected:
  // Logs in again on each call, unlike demoToken(), which keeps its token. The demo accounts share
  // one password.
  std::string memberToken() { return login(kDemoMemberEmail, kDemoPassword); }
  std::string doorToken() { return login(kDemoDoorStaffEmail, kDemoPassword); }
  // Looks the id up in the database through the lease the fixture holds. Returns 0 when no user
  // has the address, so a mistyped address leads to a request for user 0, not to an error here.
  std::int64_t userId(const std::string& email) {
    Stmt s(db(), "SELECT id FROM users WHERE email = ?");
    s.with(email);
    return s.step() ? s.integer(0) : 0;
  }
  // Reads the first column of the first row and ignores the result of step(), so the query must be
  // one that returns a row, such as COUNT(*).
  std::int64_t count(const std::string& sql) {
    Stmt s(db(), sql);
    s.step();
    return s.integer(0);
  }
};

TEST_F(TeamTest, MembersAndRolesAsEachRoleSeesThem) {
  struct Row {
    const char* who;
    std::string token;
    bool canManage;
    std::vector<bool> assignable;  // admin, member, controller
  };
  // All three roles can see the same member list and the same roles; only can_manage and the
  // assignable flags differ.
  for (const auto& row : std::vector<Row>{
           {"owner", demoToken(), true, {true, true, true}},
           {"member", memberToken(), false, {false, false, false}},
           {"door staff", doorToken(), false, {false, false, false}},
       }) {
    SCOPED_TRACE(row.who);
    auto members = call("GET", "/team/members", "", row.token);
    ASSERT_EQ(members.status, 200) << members.raw;
    EXPECT_EQ(members.body["data"]["can_manage"], row.canManage);
    const auto& list = members.body["data"]["members"];
    // The checks below rely on the order of the demo team: the owner comes first, and the member
    // without a name is last, at index 5.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0]["role"], "owner");
    EXPECT_EQ(list[0]["email"], kDemoEmail);
    std::set<std::string> roles;
    for (const auto& m : list) roles.insert(m["role"].get<std::string>());
    // A set compares which roles occur, not how often. Six members share four roles, so some roles
    // repeat.
    EXPECT_EQ(roles, (std::set<std::string>{"owner", "admin", "member", "controller"}));
    EXPECT_TRUE(list[5]["name"].is_null()) << "a member without a name";

    auto answer = call("GET", "/team/roles", "", row.token);
    ASSERT_EQ(answer.status, 200) << answer.raw;
    const auto& offered = answer.body["data"]["roles"];
    ASSERT_EQ(offered.size(), 3u) << "ownership is never offered";
    // Compares by position, so the service must keep offering the roles in the order admin,
    // member, controller.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(offered[i]["assignable"], row.assignable[i]) << offered[i];
  }
}

TEST_F(TeamTest, InviteAddsAMemberWhoCanBeRemoved) {
  // The address is sent with spaces around it and no name. It is stored trimmed, and the part
  // before the @ becomes the name.
  auto r = callJson("POST", "/team/members", json{{"email", " new.colleague@example.com "}, {"role", "controller"}},
                    demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["data"]["created_user"], true);
  auto members = call("GET", "/team/members", "", demoToken()).body["data"]["members"];
  ASSERT_EQ(members.size(), 7u);
  // The six demo members keep their places and the newcomer is added at the end, so index 6 is the
  // invited one.
  EXPECT_EQ(members[6]["email"], "new.colleague@example.com");
  EXPECT_EQ(members[6]["name"], "new.colleague") << "the address names a member invited without a name";
  EXPECT_EQ(members[6]["role"], "controller");

  auto id = members[6]["user_id"].get<std::int64_t>();
  auto removed = call("DELETE", "/team/members/" + std::to_string(id), "", demoToken());
  EXPECT_EQ(removed.status, 200) << removed.raw;
  EXPECT_EQ(call("GET", "/team/members", "", demoToken()).body["data"]["members"].size(), 6u);
  // Once removed, the user is no longer found in the team, so the same request gives 404 and not a
  // second success.
  EXPECT_EQ(call("DELETE", "/team/members/" + std::to_string(id), "", demoToken()).status, 404);
}

TEST_F(TeamTest, RefusesWhatTheTeamRulesForbid) {
  auto owner = userId(kDemoEmail);
  auto admin = userId("milica@zentia.test");
  // Gives the admin the owner's password hash so that kDemoPassword logs in as that account too.
  // The parameters bind in order: the address goes to the inner SELECT and the id to the outer
  // WHERE. The lambda runs at once, because the table below needs the token.
  auto adminToken = [&] {
    Stmt s(db(), "UPDATE users SET password_hash = (SELECT password_hash FROM users WHERE email = ?) WHERE id = ?");
    s.with(kDemoEmail, admin).run();
    return login("milica@zentia.test", kDemoPassword);
  }();
  // Used twice: its address belongs to a user of another workspace, and its token acts for an
  // organizer who mustn't reach the demo team.
  auto other = registerAccount("Elsewhere", "someone@elsewhere.test");
  struct Row {
    const char* name;
    std::string method, path;
    json body;
    std::string token;
    int status;
    std::string message;
  };
  // The message is compared as well as the status because several rules share one status. The same
  // DELETE of the owner says "can't leave" when the owner sends it and "can't be removed" when
  // someone else does. An unknown role is invalid input and gives 422, while "owner" is a real
  // role nobody may hand out and gives 403.
  for (const auto& row : std::vector<Row>{
           {"an address already a member", "POST", "/team/members", json{{"email", kDemoMemberEmail}}, demoToken(), 422,
            "This address is already a member of the team."},
           {"the same address in capitals", "POST", "/team/members", json{{"email", "MEMBER@zentia.test"}}, demoToken(),
            422, "This address is already a member of the team."},
           {"an account of another workspace", "POST", "/team/members", json{{"email", "someone@elsewhere.test"}},
            demoToken(), 422, "This address belongs to an account of another workspace."},
           {"a malformed address", "POST", "/team/members", json{{"email", "not-an-address"}}, demoToken(), 422,
            "The email must be a valid email address."},
           {"an unknown role", "POST", "/team/members", json{{"email", "x@example.com"}, {"role", "boss"}}, demoToken(),
            422, "The selected role is invalid."},
           {"ownership handed out", "POST", "/team/members", json{{"email", "x@example.com"}, {"role", "owner"}},
            demoToken(), 403, "Your role doesn't have permission to assign this level."},
           {"an admin making an admin", "POST", "/team/members", json{{"email", "x@example.com"}, {"role", "admin"}},
            adminToken, 403, "Your role doesn't have permission to assign this level."},
           {"an admin removing the owner", "DELETE", "/team/members/" + std::to_string(owner), nullptr, adminToken, 403,
            "The owner can't be removed from the team."},
           {"the owner leaving", "DELETE", "/team/members/" + std::to_string(owner), nullptr, demoToken(), 403,
            "The owner can't leave the team."},
           {"a member removing the owner", "DELETE", "/team/members/" + std::to_string(owner), nullptr, memberToken(),
            403, "The owner can't be removed from the team."},
           {"a user of another workspace", "DELETE", "/team/members/" + std::to_string(admin), nullptr, other, 404,
            "Team member not found."},
       }) {
    SCOPED_TRACE(row.name);
    auto r = call(row.method, row.path, row.body.is_null() ? "" : row.body.dump(), row.token);
    EXPECT_EQ(r.status, row.status) << r.raw;
    EXPECT_EQ(r.body["message"], row.message) << r.raw;
  }
  // Three refused invitations used this address, and none may leave a user behind. The demo
  // workspace must also still have its six members.
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email = 'x@example.com'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE organizer_id = 1"), 6);
}

// Leaving is a DELETE of one's own user id. It works for a plain member, who has no right to
// manage the team.
TEST_F(TeamTest, AMemberLeavesAndIsSignedOut) {
  auto token = memberToken();
  auto self = userId(kDemoMemberEmail);
  auto r = call("DELETE", "/team/members/" + std::to_string(self), "", token);
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["data"]["left"], true);
  // The clock hasn't moved, so the token can't have expired: it is refused because its user left.
  // Logging in again must fail too.
  EXPECT_EQ(call("GET", "/team/members", "", token).status, 401);
  auto again = callJson("POST", "/auth/login", json{{"email", kDemoMemberEmail}, {"password", kDemoPassword}});
  EXPECT_NE(again.status, 200);
}

// Every guarded route, called by each role: a role without the right gets 403 and nothing
// changes, whatever the client offers; a role with it passes the check (its answer is then
// about the input, never a 403).
TEST_F(TeamTest, EveryGuardedRouteRefusesARoleWithoutTheRight) {
  // The target must be neither of the two refused callers. Removing yourself counts as leaving and
  // is allowed, so the expected 403 wouldn't come.
  auto stefan = std::to_string(userId("stefan@zentia.test"));
  // Takes the lowest id with each status, so the test doesn't depend on fixed review ids. The demo
  // data must hold at least one review of each kind.
  Stmt pending(db(), "SELECT id FROM reviews WHERE status = 'moderated' ORDER BY id LIMIT 1");
  pending.step();
  auto review = std::to_string(pending.integer(0));
  Stmt published(db(), "SELECT id FROM reviews WHERE status = 'published' ORDER BY id LIMIT 1");
  published.step();
  auto answered = std::to_string(published.integer(0));

  struct Route {
    std::string method, path;
    json body;
    // The right the route is expected to demand. It decides which callers must be refused.
    Permission needs;
  };
  // A new guarded route belongs in this list; the loops below cover only what is listed. The
  // bodies are well formed, so a refusal comes from the role and not from bad input.
  const std::vector<Route> routes = {
      {"POST", "/team/members", json{{"email", "guarded@example.com"}, {"role", "controller"}}, Permission::ManageTeam},
      {"DELETE", "/team/members/" + stefan, nullptr, Permission::ManageTeam},
      {"POST", "/reviews/" + review + "/publish", nullptr, Permission::ModerateReviews},
      {"POST", "/reviews/" + review + "/reject", json{{"reason", "spam"}}, Permission::ModerateReviews},
      {"POST", "/reviews/" + answered + "/respond", json{{"response", "Thanks!"}}, Permission::ModerateReviews},
      {"POST", "/reviews/bulk/publish", json{{"ids", {std::stoll(review)}}}, Permission::ModerateReviews},
      {"POST", "/reviews/bulk/reject", json{{"ids", {std::stoll(review)}}, {"reason", "spam"}},
       Permission::ModerateReviews},
  };
  struct Caller {
    // Must be the real role of the account behind the token, because roleAllows() gets this name
    // while the service judges the token.
    const char* role;
    std::string token;
  };
  const std::vector<Caller> refusedFirst = {{"member", memberToken()}, {"controller", doorToken()}};
  // Joins the parts of reviews and users that these routes can change into one string. COALESCE
  // matters: in SQL, joining with NULL gives NULL, and group_concat skips NULLs, so a review
  // without a response would drop out of the comparison.
  auto snapshot = [&] {
    Stmt s(db(),
           "SELECT (SELECT group_concat(id || status || COALESCE(organizer_response, ''), ',') FROM reviews),"
           " (SELECT group_concat(id || email || team_role, ',') FROM users)");
    s.step();
    return s.text(0) + "|" + s.text(1);
  };
  for (const auto& caller : refusedFirst) {
    for (const auto& route : routes) {
      // Skips pairs that are permitted. The member is refused only on the two team routes, the
      // controller on all seven, which makes nine refused calls. The rights themselves are pinned
      // down by the TeamPermissions test.
      if (roleAllows(caller.role, route.needs)) continue;
      SCOPED_TRACE(std::string(caller.role) + " " + route.method + " " + route.path);
      // Taken anew before each call, so a change is reported under the route that caused it.
      auto before = snapshot();
      auto r = call(route.method, route.path, route.body.is_null() ? "" : route.body.dump(), caller.token);
      EXPECT_EQ(r.status, 403) << r.raw;
      EXPECT_EQ(r.body["success"], false);
      EXPECT_EQ(snapshot(), before) << "a refused call changed data";
    }
  }
  // The same routes pass for a role that has the right.
  for (const auto& route : routes) {
    SCOPED_TRACE(std::string("owner ") + route.method + " " + route.path);
    auto r = call(route.method, route.path, route.body.is_null() ? "" : route.body.dump(), demoToken());
    // Only 403 is ruled out, since the owner's calls really change data and affect each other: the
    // review published first is then sent for rejection. For the same reason this loop has to come
    // after the refused calls.
    EXPECT_NE(r.status, 403) << r.raw;
  }
}

}  // namespace
