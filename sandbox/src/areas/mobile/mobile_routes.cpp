// Application-level endpoints under /mobile: configuration, approximate location, the
// desktop heartbeat and the desktop update check.
#include "areas/area.h"
#include "areas/mobile/mobile_store.h"
#include "areas/mobile/update_folder.h"
#include "http/api_error.h"
#include "util/semver.h"
#include "util/time_format.h"
#include "util/validate.h"

#include <fstream>
#include <sstream>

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

// Where this service is reached, as the caller addressed it: package links point back here.
std::string packageUrl(Call& call, const std::string& fileName) {
  auto host = call.header("Host");
  if (host.empty()) host = "127.0.0.1";
  return "http://" + host + kApiBase + "/mobile/desktop/packages/" + fileName;
}

// Called by the Host's updater without a token: 204 means "no update", 200 carries the raw
// manifest (not an envelope). Builds come from the desktop_releases rows and from the
// packages placed in the updates folder; the newest one above the caller's version wins.
Reply desktopUpdate(Call& call) {
  auto target = call.param("target"), arch = call.param("arch"), current = call.param("version");
  std::optional<nlohmann::json> manifest;
  {
    auto db = call.app().db.lease();
    manifest = MobileStore(*db).updateFor(target, arch, current);
  }
  const auto& folder = call.app().config.updatesDir;
  auto running = parseSemVer(current);
  if (!folder.empty() && running) {
    auto floor = *running;
    if (manifest) floor = *parseSemVer((*manifest)["version"].get<std::string>());
    if (auto package = newestPackage(folder, target, arch, floor)) {
      nlohmann::json m{
          {"version", package->version},
          {"platforms",
           {{target + "-" + arch, {{"url", packageUrl(call, package->fileName)}, {"signature", package->signature}}}}}};
      if (package->notes) m["notes"] = *package->notes;
      manifest = std::move(m);
    }
  }
  if (!manifest) return Reply::empty(204);
  return Reply::json(200, *manifest);
}

// A package from the updates folder, with its size so the download can show true progress.
Reply desktopPackage(Call& call) {
  const auto& folder = call.app().config.updatesDir;
  auto path = folder.empty() ? std::nullopt : packageFile(folder, call.param("file"));
  if (!path) throw ApiError(404, "not_found", "Package not found.");
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) throw std::runtime_error("cannot read " + path->string());
  return Reply::bytes(bytes.str(), "application/gzip");
}

void registerMobileRoutes(Router& router) {
  router.get("/mobile/config", Access::Public, config);
  router.get("/mobile/location", Access::Public, location);
  router.post("/mobile/desktop/heartbeat", Access::Organizer, heartbeat);
  router.get("/mobile/desktop/update/{target}/{arch}/{version}", Access::Public, desktopUpdate);
  router.get("/mobile/desktop/packages/{file}", Access::Public, desktopPackage);
}

}  // namespace

extern const Area kMobileArea{"mobile", registerMobileRoutes, nullptr};
