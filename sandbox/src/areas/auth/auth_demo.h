#pragma once
// The auth area's part of the demo data: the demo organizer and its one user.
#include "core/demo_seed.h"

void seedAuthDemo(DemoSeed& seed);
