/*
 * Decides what a team member may do from the role stored in the users table. requirePermission
 * reads that role afresh through currentTeamRole and puts it to roleAllows, so a changed role
 * counts from the next check.
 */
#include "areas/team/team_permissions.h"

#include <algorithm>

#include "http/api_error.h"

const std::vector<std::string>& teamRoles() {
  static const std::vector<std::string> roles = {"owner", "admin", "member", "controller"};
  return roles;
}

bool isTeamRole(std::string_view role) {
  const auto& roles = teamRoles();
  return std::find(roles.begin(), roles.end(), role) != roles.end();
}

bool roleAllows(std::string_view role, Permission permission) {
  switch (permission) {
    case Permission::ManageTeam:
      return role == "owner" || role == "admin";
    case Permission::ModerateReviews:
      // Door staff only scan tickets.
      return role == "owner" || role == "admin" || role == "member";
  }
  // Reached for a permission without a case above, which is thereby denied to all roles.
  return false;
}

// Nobody can hand out the owner role, and an admin cannot make another admin. An unknown actor can
// assign nothing.
bool canAssignRole(std::string_view actor, std::string_view role) {
  if (actor == "owner") return role == "admin" || role == "member" || role == "controller";
  if (actor == "admin") return role == "member" || role == "controller";
  return false;
}

std::string currentTeamRole(OrganizerScope& scope) {
  Stmt s(scope.db(), "SELECT team_role FROM users WHERE id = ? AND organizer_id = ?");
  s.with(scope.principal().userId, scope.organizerId());
  // A token outlives nothing it belongs to (users cascade to their tokens), so a missing row
  // means the account was removed during this very call.
  if (!s.step()) throw ApiError::unauthorized();
  return s.text(0);
}

void requirePermission(OrganizerScope& scope, Permission permission) {
  // Any permission other than ManageTeam gets the review wording, so a new one needs its own
  // message here.
  if (!roleAllows(currentTeamRole(scope), permission))
    throw ApiError::forbidden(permission == Permission::ManageTeam
                                  ? "Only the owner and admins can change team members."
                                  : "Your role doesn't allow moderating reviews.");
}
