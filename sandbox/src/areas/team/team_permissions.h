#pragma once
// Who may do what in an organizer's workspace. Roles are fixed; each guarded action names
// the permission it needs, so the rules live in this one table and are tested as one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/organizer_scope.h"

enum class Permission {
  ManageTeam,       // invite members and remove others
  ModerateReviews,  // publish, reject and reply to reviews
};

// The roles in the order the team screen lists them.
const std::vector<std::string>& teamRoles();
bool isTeamRole(std::string_view role);
bool roleAllows(std::string_view role, Permission permission);
// Whether a user of role `actor` may hand out `role` in an invitation. Nobody hands out
// ownership: an account has exactly one owner.
bool canAssignRole(std::string_view actor, std::string_view role);

// The signed-in user's role in the workspace of the call.
std::string currentTeamRole(OrganizerScope& scope);
// Throws 403 unless the signed-in user's role allows the permission.
void requirePermission(OrganizerScope& scope, Permission permission);
