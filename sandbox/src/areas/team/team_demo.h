#pragma once
// The team area's part of the demo data: colleagues of the demo organizer in every role,
// two of whom can sign in (see DEMO.md).
#include "core/demo_seed.h"

inline constexpr const char* kDemoMemberEmail = "member@zentia.test";
inline constexpr const char* kDemoDoorStaffEmail = "door@zentia.test";

void seedTeamDemo(DemoSeed& seed);
