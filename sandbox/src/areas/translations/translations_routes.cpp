// The translations manifest and the per-locale tables under /mobile/translations. Both
// answer without a token: the UI fetches them before and outside any session.
#include "areas/area.h"
#include "areas/translations/translations_store.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/time_format.h"

namespace {

Reply manifest(Call& call) {
  auto locales = nlohmann::json::object();
  for (const auto& [code, entry] : call.app().translations.entries())
    locales[code] = {{"version", entry.version}, {"updated_at", isoUtc(entry.updatedAt)}};
  return Reply::ok({{"locales", locales}});
}

Reply localeTable(Call& call) {
  const auto* entry = call.app().translations.find(call.param("locale"));
  if (!entry) throw ApiError::notFound("No translations for this locale.");
  std::string etag = "\"" + entry->version + "\"";
  auto ifNoneMatch = call.header("If-None-Match");
  if (!ifNoneMatch.empty() && etagMatches(ifNoneMatch, entry->version)) {
    auto reply = Reply::empty(304);
    reply.headers = {{"ETag", etag}, {"Cache-Control", "no-cache"}};
    return reply;
  }
  Reply reply;
  reply.rawJson = entry->answerBody;
  reply.headers = {{"ETag", etag}, {"Cache-Control", "no-cache"}};
  return reply;
}

void registerTranslationsRoutes(Router& router) {
  router.get("/mobile/translations", Access::Public, manifest);
  // Anything not shaped as a locale code is an unknown address, not an unknown locale.
  router.get("/mobile/translations/{locale:[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})?}", Access::Public, localeTable);
}

}  // namespace

extern const Area kTranslationsArea{"translations", registerTranslationsRoutes, nullptr};
