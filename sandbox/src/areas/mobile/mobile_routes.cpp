// Application-level endpoints under /mobile: configuration, approximate location, the
// desktop heartbeat and the desktop update check.
#include "areas/area.h"
#include "areas/mobile/mobile_store.h"
#include "http/api_error.h"
#include "util/time_format.h"
#include "util/validate.h"

namespace {

Reply config(Call& call) {
  auto platform = call.query("platform").value_or("web");
  return Reply::ok({{"account_deletion_grace_days", call.app().config.deletionGraceDays},
                    {"platform", platform},
                    {"supported_locales", {"ru", "en", "sr"}}});
}

Reply location(Call& call) {
  return Reply::ok({{"lat", call.app().config.locationLat}, {"lng", call.app().config.locationLng}});
}

Reply heartbeat(Call& call) {
  const auto& principal = call.principal();
  Fields f(call.body());
  auto version = f.text("version", TextRule{true, true, 1, 64});
  auto installId = f.text("install_id", TextRule{false, true, 0, 128});
  auto target = f.text("target", TextRule{false, true, 0, 16});
  if (target && *target != "darwin" && *target != "windows" && *target != "linux")
    f.fail("target", "The target must be darwin, windows or linux.");
  f.throwIfInvalid();
  auto now = call.app().clock.now();
  auto db = call.app().db.lease();
  MobileStore(*db).recordHeartbeat(Heartbeat{principal.userId, principal.organizerId, *version, installId, target,
                                             call.header("User-Agent").substr(0, 512), now});
  return Reply::ok({{"received_at", isoUtc(now)}});
}

// Called by the Host's updater without a token: 204 means "no update", 200 carries the raw
// manifest (not an envelope).
Reply desktopUpdate(Call& call) {
  auto target = call.param("target"), arch = call.param("arch"), current = call.param("version");
  auto db = call.app().db.lease();
  auto manifest = MobileStore(*db).updateFor(target, arch, current);
  if (!manifest) return Reply::empty(204);
  return Reply::json(200, *manifest);
}

void registerMobileRoutes(Router& router) {
  router.get("/mobile/config", Access::Public, config);
  router.get("/mobile/location", Access::Public, location);
  router.post("/mobile/desktop/heartbeat", Access::Organizer, heartbeat);
  router.get("/mobile/desktop/update/{target}/{arch}/{version}", Access::Public, desktopUpdate);
}

}  // namespace

extern const Area kMobileArea{"mobile", registerMobileRoutes, nullptr};
