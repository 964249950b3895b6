/*
 * Adds the route groups to one shared router, authentication first.
 */
#include "routes.h"

void registerRoutes(Router& router) {
  registerAuthRoutes(router);
  registerSettingsRoutes(router);
  registerTranslationsRoutes(router);
  registerMobileRoutes(router);
}
