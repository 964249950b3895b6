// The team under /team: its members and roles, invitations, removal and leaving.
#include "areas/area.h"
#include "areas/team/team_demo.h"
#include "areas/team/team_permissions.h"
#include "areas/team/team_store.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/validate.h"

namespace {

using nlohmann::json;

struct RoleText {
  const char* label;
  const char* description;
};

// A role that matches none of the three names gets the door staff text, so a role added to
// teamRoles() needs its own branch here or it is listed under the wrong label.
RoleText roleText(const std::string& role) {
  if (role == "owner") return {"Owner", "Full access, including billing and the team. Every workspace has one."};
  if (role == "admin") return {"Admin", "Manages events, sales and the team."};
  if (role == "member") return {"Member", "Works with events, orders, reviews and support."};
  return {"Door staff", "Scans tickets at the entrance."};
}

Reply listMembers(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    auto role = currentTeamRole(s);
    TeamStore store(s.db(), s.organizerId(), s.now());
    return Reply::ok({{"members", store.members()}, {"can_manage", roleAllows(role, Permission::ManageTeam)}});
  });
}

Reply listRoles(Call& call) {
  // Lists the roles an invitation can name, with the texts the screen shows. Roles beyond the
  // caller's reach stay in the list with assignable false, so a client can show them disabled.
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    auto actor = currentTeamRole(s);
    json roles = json::array();
    for (const auto& role : teamRoles()) {
      if (role == "owner") continue;  // never handed out
      auto text = roleText(role);
      roles.push_back({{"value", role},
                       {"label", text.label},
                       {"description", text.description},
                       {"assignable", canAssignRole(actor, role)}});
    }
    return Reply::ok({{"roles", roles}});
  });
}

Reply inviteMember(Call& call) {
  const auto& body = call.body();
  Fields f(body);
  auto email = f.email("email", true);
  auto role = f.text("role", TextRule{false, true, 0, 32}).value_or("member");
  auto name = f.text("name", TextRule{false, true, 0, 255});
  // A role that already failed its text rule doesn't get a second error. throwIfInvalid() has to
  // run before the write below, which dereferences email without checking it.
  if (!f.failed("role") && !isTeamRole(role)) f.fail("role", "The selected role is invalid.");
  f.throwIfInvalid();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    auto actor = currentTeamRole(s);
    requirePermission(s, Permission::ManageTeam);
    // Permission to manage the team is not enough by itself: the role handed out is also judged
    // against the caller's own role.
    if (!canAssignRole(actor, role))
      throw ApiError::forbidden("Your role doesn't have permission to assign this level.");
    TeamStore store(s.db(), s.organizerId(), s.now());
    return Reply::ok({{"created_user", store.invite(TeamInvite{*email, role, name})}});
  });
}

Reply removeMember(Call& call) {
  auto userId = call.id("user_id", "Team member");
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    TeamStore store(s.db(), s.organizerId(), s.now());
    // The role is read in the same transaction that deletes the row. An id from another workspace
    // gives no role, so it is answered like an id that doesn't exist.
    auto role = store.roleOf(userId);
    if (!role) throw ApiError::notFound("Team member not found.");
    bool self = userId == s.principal().userId;
    if (*role == "owner")
      throw ApiError::forbidden(self ? "The owner can't leave the team." : "The owner can't be removed from the team.");
    // Leaving needs no permission. User 7 deleting id 7 gets "left": true whatever their role,
    // unless they are the owner, while deleting id 8 requires ManageTeam.
    if (!self) requirePermission(s, Permission::ManageTeam);
    store.remove(userId);
    return Reply::ok(json{{"left", self}});
  });
}

void registerTeamRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/team/members", org, listMembers);
  router.get("/team/roles", org, listRoles);
  router.post("/team/members", org, inviteMember);
  router.del("/team/members/{user_id}", org, removeMember);
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern makes it visible to
// the code that collects the areas.
extern const Area kTeamArea{"team", registerTeamRoutes, seedTeamDemo};
