#pragma once
// What one API area hands to the wiring in areas.cpp: its routes and, when it has any, its
// part of the demo data. Each area defines one of these next to its routes.
#include "core/demo_seed.h"
#include "http/router.h"

struct Area {
  const char* name;
  void (*registerRoutes)(Router& router);
  void (*seedDemo)(DemoSeed& seed);  // null when the area brings no demo data
};
