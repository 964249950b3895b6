#pragma once
#include "core/demo_seed.h"

// Telegram handles for some demo buyers and answers to the meetup's checkout questions.
void seedParticipantsDemo(DemoSeed& seed);
