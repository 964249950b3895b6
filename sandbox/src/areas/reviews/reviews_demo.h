#pragma once
// The reviews area's part of the demo data: reviews of the demo events in several
// languages and every moderation state, some already answered.
#include "core/demo_seed.h"

void seedReviewsDemo(DemoSeed& seed);
