#pragma once
// The settings area's part of the demo data: the demo organizer's cabinet preferences.
#include "core/demo_seed.h"

void seedSettingsDemo(DemoSeed& seed);
