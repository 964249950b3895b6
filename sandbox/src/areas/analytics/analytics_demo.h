#pragma once
// The analytics area's part of the demo data: recorded page visits and the visits the
// existing demo orders came from. Runs after the events area, whatever orders it made.
#include "core/demo_seed.h"

void seedAnalyticsDemo(DemoSeed& seed);
