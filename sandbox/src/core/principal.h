#pragma once
// Who made a call: the user, the organizer account it acts for, and the token it used.
#include <cstdint>

struct Principal {
  std::int64_t userId = 0;
  std::int64_t organizerId = 0;
  std::int64_t tokenId = 0;
};
