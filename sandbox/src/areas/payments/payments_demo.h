#pragma once
#include "core/demo_seed.h"

// Two payment profiles (one with two of its documents written, sold through by an event),
// and two custom payment methods.
void seedPaymentsDemo(DemoSeed& seed);
