#include "areas/areas.h"

void registerRoutes(Router& router) {
  registerAuthRoutes(router);
  registerSettingsRoutes(router);
  registerTranslationsRoutes(router);
  registerMobileRoutes(router);
  registerEventsRoutes(router);
  registerScheduleRoutes(router);
  registerCheckinRoutes(router);
}
