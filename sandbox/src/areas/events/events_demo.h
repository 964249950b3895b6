#pragma once
// The events area's part of the demo data.
#include "core/demo_seed.h"

void seedEventsDemo(DemoSeed& seed);
