#pragma once
// The API areas together: what the server and the demo seeder ask of all of them at once.
#include <vector>

#include "areas/area.h"

// In wiring order: routes of earlier areas are matched first, and demo seeders run in the
// same order inside one transaction.
const std::vector<const Area*>& allAreas();

void registerAreaRoutes(Router& router);
void seedAreaDemos(DemoSeed& seed);
// The sign-in check the router runs before every organizer route.
Principal authenticateOrganizer(Call& call);
