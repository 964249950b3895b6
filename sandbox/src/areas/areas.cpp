// The one list of API areas. A new area is a folder under areas/ (the build picks up its
// files) that defines its Area next to its routes, plus its name in the two lists below.
#include "areas/areas.h"

#include "areas/auth/auth_guard.h"

extern const Area kAuthArea, kSettingsArea, kTranslationsArea, kMobileArea, kEventsArea, kScheduleArea, kCheckinArea,
    kCustomFieldsArea, kSalesArea, kAnalyticsArea, kTeamArea, kReviewsArea, kSupportArea, kAccountArea,
    kNotificationsArea, kDomainsArea, kPaymentsArea, kMediaArea, kPlacesArea, kParticipantsArea;

const std::vector<const Area*>& allAreas() {
  // The analytics demo reads the orders the events demo wrote, so it comes after them.
  static const std::vector<const Area*> areas = {
      &kAuthArea,     &kSettingsArea, &kTranslationsArea, &kMobileArea,  &kEventsArea,
      &kScheduleArea, &kCheckinArea,  &kCustomFieldsArea, &kSalesArea,   &kAnalyticsArea,
      &kTeamArea,     &kReviewsArea,  &kSupportArea,      &kAccountArea, &kNotificationsArea,
      &kDomainsArea,  &kPaymentsArea, &kMediaArea,        &kPlacesArea,  &kParticipantsArea};
  return areas;
}

void registerAreaRoutes(Router& router) {
  for (const auto* area : allAreas()) area->registerRoutes(router);
}

void seedAreaDemos(DemoSeed& seed) {
  for (const auto* area : allAreas())
    if (area->seedDemo) area->seedDemo(seed);
}

Principal authenticateOrganizer(Call& call) { return requireAuth(call); }
