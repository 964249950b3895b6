// Uploaded event media: pictures inside descriptions, and the photos and films of an event's
// card with their order. Files live in the media folder under names chosen here.
#include <regex>
#include <stdexcept>

#include "areas/area.h"
#include "areas/events/event_store.h"
#include "areas/media/card_media_store.h"
#include "areas/media/media_checks.h"
#include "areas/media/media_files.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/log.h"

using nlohmann::json;

namespace {

// More would make the card a gallery nobody scrolls through; the limit also bounds the disk.
constexpr std::int64_t kMaxCardMedia = 20;

// Files are served by this service itself, at the address the client reached it by. A Host
// header that is not a plain host name and port is not written into a stored address.
std::string mediaBase(Call& call) {
  static const std::regex plainHost("^([A-Za-z0-9.-]+|\\[[0-9A-Fa-f:]+\\])(:[0-9]{1,5})?$");
  auto host = call.header("Host");
  if (!std::regex_match(host, plainHost)) host = "127.0.0.1";
  return "http://" + host + kApiBase + "/media/events/";
}

const httplib::MultipartFormData& filePart(Call& call, const std::string& field) {
  const auto& req = call.http();
  if (!req.is_multipart_form_data() || !req.has_file(field))
    throw ApiError(422, "validation_failed", "Choose a file to upload.", json{{field, {"Choose a file to upload."}}});
  return req.files.find(field)->second;
}

UploadRules rulesFor(Call& call, const std::string& field, bool videos) {
  const auto& config = call.app().config;
  return UploadRules{field, videos, config.maxEventImageBytes, config.maxEventVideoBytes, config.maxEventVideoSeconds};
}

std::string storeFile(const MediaFiles& files, std::int64_t organizerId, std::string_view bytes,
                      const MediaKind& kind) {
  try {
    return files.store(organizerId, bytes, kind.extension);
  } catch (const std::exception& e) {
    logLine("error", std::string("media upload: ") + e.what());
    throw ApiError(500, "storage_failed", "The file could not be stored. Please try again.");
  }
}

Reply uploadDescriptionImage(Call& call) {
  const auto& part = filePart(call, "image");
  auto kind = checkUpload(part.content, rulesFor(call, "image", false));
  MediaFiles files(call.app().config.mediaDir);
  StoredFileGuard stored(files, storeFile(files, call.principal().organizerId, part.content, kind));
  auto url = mediaBase(call) + stored.name();
  auto reply = OrganizerScope::write(call, [&](OrganizerScope& s) {
    recordDescriptionImage(s.db(), s.organizerId(),
                           {stored.name(), url, kind.mediaType, static_cast<std::int64_t>(part.content.size())},
                           s.now());
    // The address is read from the top of the answer; the envelope members are for
    // clients that read every answer the same way.
    return Reply::json(200, json{{"success", true}, {"file", {{"url", url}}}, {"data", {{"file", {{"url", url}}}}}});
  });
  stored.keep();
  return reply;
}

Reply listCardMedia(Call& call) {
  auto uuid = call.param("uuid");
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(uuid);
    return Reply::ok(cardMediaJson(s.db(), eventId));
  });
}

Reply uploadCardMedia(Call& call) {
  auto uuid = call.param("uuid");
  const auto& part = filePart(call, "media");
  auto kind = checkUpload(part.content, rulesFor(call, "media", true));
  // The event is checked before the file is written, so a refusal writes nothing at all.
  OrganizerScope::read(
      call, [&](OrganizerScope& s) { return EventStore(s.db(), s.organizerId(), s.now()).requireEditableId(uuid); });
  MediaFiles files(call.app().config.mediaDir);
  StoredFileGuard stored(files, storeFile(files, call.principal().organizerId, part.content, kind));
  auto url = mediaBase(call) + stored.name();
  auto reply = OrganizerScope::write(call, [&](OrganizerScope& s) {
    auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireEditableId(uuid);
    CardMediaStore store(s.db(), eventId);
    if (store.count() >= kMaxCardMedia) {
      auto message = "An event can have at most " + std::to_string(kMaxCardMedia) + " covers.";
      throw ApiError(422, "too_many_media", message, json{{"media", {message}}});
    }
    return Reply::ok(
        store.add({stored.name(), url, kind.mediaType, static_cast<std::int64_t>(part.content.size())}, s.now()));
  });
  stored.keep();
  return reply;
}

std::vector<std::int64_t> idList(const json& body) {
  const std::string message = "Send the ids of the event's covers in their new order.";
  if (!body.contains("ids") || !body["ids"].is_array())
    throw ApiError(422, "validation_failed", message, json{{"ids", {message}}});
  std::vector<std::int64_t> ids;
  for (const auto& item : body["ids"]) {
    std::optional<std::int64_t> id;
    if (item.is_number_integer())
      id = item.get<std::int64_t>();
    else if (item.is_string())
      id = parseId(item.get<std::string>());
    if (!id || *id <= 0) throw ApiError(422, "validation_failed", message, json{{"ids", {message}}});
    ids.push_back(*id);
  }
  return ids;
}

Reply reorderCardMedia(Call& call) {
  auto uuid = call.param("uuid");
  auto ids = idList(call.body());
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireEditableId(uuid);
    CardMediaStore(s.db(), eventId).reorder(ids);
    return Reply::ok(cardMediaJson(s.db(), eventId));
  });
}

Reply deleteCardMedia(Call& call) {
  auto uuid = call.param("uuid");
  auto mediaId = call.id("mediaId", "Cover");
  std::string removed;
  auto reply = OrganizerScope::write(call, [&](OrganizerScope& s) {
    auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireEditableId(uuid);
    removed = CardMediaStore(s.db(), eventId).remove(mediaId);
    return Reply::ok(cardMediaJson(s.db(), eventId));
  });
  // Only once the row is gone for good: a rolled-back delete keeps its file.
  MediaFiles(call.app().config.mediaDir).remove(removed);
  return reply;
}

Reply serveMedia(Call& call) {
  auto name = call.param("name");
  auto bytes = MediaFiles(call.app().config.mediaDir).read(name);
  if (!bytes) throw ApiError::notFound("File not found.");
  auto reply = Reply::bytes(std::move(*bytes), MediaFiles::mediaTypeOf(name));
  reply.headers.emplace_back("Cache-Control", "public, max-age=86400, immutable");
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return reply;
}

void registerMediaRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.upload("/events/upload-description-image", org, uploadDescriptionImage);
  router.get("/events/{uuid}/card-videos", org, listCardMedia);
  router.upload("/events/{uuid}/card-videos", org, uploadCardMedia);
  router.put("/events/{uuid}/card-videos/reorder", org, reorderCardMedia);
  router.del("/events/{uuid}/card-videos/{mediaId}", org, deleteCardMedia);
  // Public: image and video elements send no bearer token. The names are unguessable.
  router.get("/media/events/{name:[0-9]+-[0-9a-f]{32}\\.(?:jpg|png|webp|gif|mp4|mov|webm)}", Access::Public,
             serveMedia);
}

}  // namespace

extern const Area kMediaArea{"media", registerMediaRoutes, nullptr};
