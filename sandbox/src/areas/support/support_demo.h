#pragma once
// The support area's part of the demo data: tickets with conversations, one with a staff
// answer still unread and one closed.
#include "core/demo_seed.h"

void seedSupportDemo(DemoSeed& seed);
