#pragma once
// Every endpoint family registers itself here; a new domain adds one line to registerRoutes.
#include "http/router.h"

inline constexpr const char* kApiBase = "/api/organizer/v1";

void registerAuthRoutes(Router& router);
void registerSettingsRoutes(Router& router);
void registerTranslationsRoutes(Router& router);
void registerMobileRoutes(Router& router);
void registerEventsRoutes(Router& router);
void registerScheduleRoutes(Router& router);
void registerCheckinRoutes(Router& router);

void registerRoutes(Router& router);
