/*
 * Declares the step that seeds the demo's checkout questions.
 */
#pragma once
#include "core/demo_seed.h"

void seedCustomFieldsDemo(DemoSeed& seed);
