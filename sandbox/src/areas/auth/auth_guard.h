#pragma once
// The signed-in principal of a call. The router runs requireAuth before every organizer
// route (see areas.cpp); handlers read the result from Call::principal().
#include <optional>
#include <string>

#include "areas/auth/auth_store.h"
#include "http/request.h"

// The bearer token of the Authorization header, when there is one.
std::optional<std::string> bearerToken(const Call& call);
// Throws 401 unless the call carries a valid, unexpired token.
Principal requireAuth(Call& call);
