// Door check-in: /tickets/scan (scan, revert, history), /scanner/events and the per-event
// /events/{uuid}/checkin/{stats,manifest,sync}.
#include <charconv>

#include "http/api_error.h"
#include "areas/auth/auth_guard.h"
#include "areas/checkin/checkin_store.h"
#include "http/envelope.h"
#include "areas/events/event_store.h"
#include "areas/checkin/manifest_writer.h"
#include "util/query_params.h"
#include "areas/areas.h"
#include "util/time_format.h"
#include "util/validate.h"

namespace {

using nlohmann::json;

constexpr std::size_t kMaxCodeLength = 512;
constexpr std::size_t kMaxNonceLength = 100;

// A rejected ticket is not a failed request for the scanner, but the client reads results
// only from 200, 404 and 422 answers: every result keeps to those.
int scanStatus(const std::string& result) {
  if (result == "success") return 200;
  if (result == "not_found") return 404;
  return 422;
}

std::int64_t checkinIdFromPath(const Call& call) {
  auto text = call.param(1);
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) throw ApiError::notFound("Check-in not found.");
  return id;
}

Reply scanTicket(Call& call) {
  auto principal = requireAuth(call);
  Fields f(call.body());
  auto code = f.text("qrcode", TextRule{true, true, 1, kMaxCodeLength});
  auto eventUuid = f.text("event_uuid", TextRule{false, true, 0, 64});
  f.throwIfInvalid();
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  std::optional<std::int64_t> eventId;
  if (eventUuid) eventId = EventStore(*db, principal.organizerId, now).requireId(*eventUuid);
  Tx tx(*db);
  auto outcome = CheckinStore(*db, principal.organizerId, now).scan(*code, eventId);
  tx.commit();
  return Reply::json(scanStatus(outcome.result), json{{"success", outcome.result == "success"},
                                                      {"result", outcome.result},
                                                      {"message", outcome.message},
                                                      {"data", outcome.data}});
}

Reply revertCheckin(Call& call) {
  auto principal = requireAuth(call);
  auto id = checkinIdFromPath(call);
  auto db = call.app().db.lease();
  Tx tx(*db);
  CheckinStore(*db, principal.organizerId, call.app().clock.now()).revert(id);
  tx.commit();
  return Reply::json(200, envelope::okWithMessage(nullptr, "Check-in cancelled."));
}

Reply scanHistory(Call& call) {
  auto principal = requireAuth(call);
  QueryParams params(call);
  auto eventUuid = params.text("event_uuid", 64);
  auto limit = params.integer("limit", 1, 200).value_or(50);
  params.throwIfInvalid();
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  std::optional<std::int64_t> eventId;
  if (eventUuid) eventId = EventStore(*db, principal.organizerId, now).requireId(*eventUuid);
  return Reply::ok({{"history", CheckinStore(*db, principal.organizerId, now).history(eventId, limit)}});
}

Reply scannerEvents(Call& call) {
  auto principal = requireAuth(call);
  auto db = call.app().db.lease();
  return Reply::ok({{"events", CheckinStore(*db, principal.organizerId, call.app().clock.now()).scannerEvents()}});
}

Reply checkinStats(Call& call) {
  auto principal = requireAuth(call);
  QueryParams params(call);
  auto calendarId = params.integer("calendar_id", 0, INT64_MAX);
  params.throwIfInvalid();
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  auto eventId = EventStore(*db, principal.organizerId, now).requireId(call.param(1));
  CheckinStore store(*db, principal.organizerId, now);
  // 0 stands for "no date", as the client sends it when none is chosen.
  if (calendarId == 0) calendarId.reset();
  if (calendarId && !store.isEventDate(eventId, *calendarId)) throw ApiError::notFound("Date not found.");
  return Reply::ok(store.stats(eventId, calendarId));
}

Reply manifest(Call& call) {
  auto principal = requireAuth(call);
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  EventStore events(*db, principal.organizerId, now);
  auto eventId = events.requireId(call.param(1));
  // One read transaction: the tickets and the counters describe the same moment.
  Tx tx(*db, Tx::Mode::Deferred);
  Stmt name(*db, "SELECT uuid, name FROM events WHERE id = ?");
  name.with(eventId).step();
  ManifestEvent event{eventId, name.text(0), name.text(1)};
  auto stats = CheckinStore(*db, principal.organizerId, now).stats(eventId);
  Reply reply;
  reply.rawJson = manifestEnvelope(*db, event, stats, now);
  tx.commit();
  return reply;
}

std::vector<SyncItem> parseSyncItems(const json& body) {
  Fields f(body);
  std::vector<SyncItem> items;
  auto list = body.find("checkins");
  if (list == body.end() || !list->is_array()) {
    f.fail("checkins", "The checkins field must be a list.");
    f.throwIfInvalid();
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& raw = (*list)[i];
    auto prefix = "checkins." + std::to_string(i);
    if (!raw.is_object()) {
      f.fail(prefix, "Each check-in must be an object.");
      continue;
    }
    Fields item(raw);
    auto nonce = item.text("client_nonce", TextRule{true, true, 1, kMaxNonceLength});
    // A missing code or time is the item's own problem and gets its own answer; without a
    // nonce the item cannot be answered at all.
    auto code = item.text("ticket_code", TextRule{false, true, 0, kMaxCodeLength});
    auto scannedAt = item.text("scanned_at", TextRule{false, true, 0, 64});
    f.adopt(prefix, item);
    if (nonce) items.push_back({*nonce, code.value_or(""), scannedAt ? parseIsoDateTime(*scannedAt) : std::nullopt});
  }
  f.throwIfInvalid();
  return items;
}

Reply syncCheckins(Call& call) {
  auto principal = requireAuth(call);
  auto items = parseSyncItems(call.body());
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  auto eventId = EventStore(*db, principal.organizerId, now).requireId(call.param(1));
  Tx tx(*db);
  auto answer = CheckinStore(*db, principal.organizerId, now).sync(eventId, items);
  tx.commit();
  return Reply::ok(std::move(answer));
}

}  // namespace

void registerCheckinRoutes(Router& router) {
  router.post("/tickets/scan", scanTicket);
  router.get("/tickets/scan/history", scanHistory);
  router.del("/tickets/scan/([^/]+)", revertCheckin);
  router.get("/scanner/events", scannerEvents);
  router.get("/events/([^/]+)/checkin/stats", checkinStats);
  router.get("/events/([^/]+)/checkin/manifest", manifest);
  router.post("/events/([^/]+)/checkin/sync", syncCheckins);
}
