/*
 * Cuts the token out of the Authorization header and resolves it to a principal through AuthStore
 * on a leased connection.
 */
#include "areas/auth/auth_guard.h"

#include "http/api_error.h"

std::optional<std::string> bearerToken(const Call& call) {
  auto header = call.header("Authorization");
  constexpr std::string_view prefix = "Bearer ";
  // The match is exact: "bearer abc" yields no token, and neither does the bare prefix.
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  auto token = header.substr(prefix.size());
  // Extra spaces before the token are skipped; a header with nothing but spaces there counts as
  // having none.
  auto first = token.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  return token.substr(first);
}

Principal requireAuth(Call& call) {
  auto token = bearerToken(call);
  if (!token) throw ApiError::unauthorized();
  auto db = call.app().db.lease();
  AuthStore store(*db, call.app().clock, call.app().config);
  return store.authenticate(*token);
}
