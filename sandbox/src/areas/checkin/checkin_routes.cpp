// Door check-in: /tickets/scan (scan, revert, history), /scanner/events and the per-event
// /events/{uuid}/checkin/{stats,manifest,sync}.
#include "areas/area.h"
#include "areas/checkin/checkin_store.h"
#include "areas/checkin/manifest_writer.h"
#include "areas/events/event_store.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/query_params.h"
#include "util/time_format.h"
#include "util/validate.h"

namespace {

using nlohmann::json;

// A rejected ticket is not a failed request for the scanner, but the client reads results
// only from 200, 404 and 422 answers: every result keeps to those.
int scanStatus(const std::string& result) {
  // Only an admission answers 200. A cancelled or unpaid ticket is judged "not_found" and so
  // answers 404 like an unknown code, while "already_checked_in", "wrong_event" and "refunded"
  // fall through to 422.
  if (result == "success") return 200;
  if (result == "not_found") return 404;
  return 422;
}

// The first callback judges and admits, the second turns its ScanOutcome into the reply. The
// counters belong in the second, because they read every ticket of the event and the admission
// does not depend on them.
Reply scanTicket(Call& call) {
  Fields f(call.body());
  auto code = f.text("qrcode", TextRule{true, true, 1, kMaxTicketCodeLength});
  auto eventUuid = f.text("event_uuid", TextRule{false, true, 0, 64});
  f.throwIfInvalid();
  return OrganizerScope::write(
      call,
      [&](OrganizerScope& s) {
        std::optional<std::int64_t> eventId;
        // Without an event_uuid the id stays empty, and the scan then accepts a ticket of
        // whichever event of the organizer it belongs to.
        if (eventUuid) eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(*eventUuid);
        return CheckinStore(s.db(), s.organizerId(), s.now()).scan(*code, eventId);
      },
      [](OrganizerScope& s, ScanOutcome outcome) {
        // The counters are those of the ticket's own event, even when the door expected another
        // one. An unknown code has no event, and skipping the assignment keeps its data null:
        // indexing a null JSON value would turn it into an object.
        if (outcome.ticketEventId)
          outcome.data["stats"] = CheckinStore(s.db(), s.organizerId(), s.now()).stats(*outcome.ticketEventId);
        return Reply::json(scanStatus(outcome.result), json{{"success", outcome.result == "success"},
                                                            {"result", outcome.result},
                                                            {"message", outcome.message},
                                                            {"data", outcome.data}});
      });
}

// Reverting the same id twice answers 404 the second time, since the store only finds check-ins
// that still stand.
Reply revertCheckin(Call& call) {
  auto id = call.id("id", "Check-in");
  return OrganizerScope::write(call, [id](OrganizerScope& s) {
    CheckinStore(s.db(), s.organizerId(), s.now()).revert(id);
    return Reply::json(200, envelope::okWithMessage(nullptr, "Check-in cancelled."));
  });
}

Reply scanHistory(Call& call) {
  QueryParams params(call);
  auto eventUuid = params.text("event_uuid", 64);
  // An absent limit means 50 entries.
  auto limit = params.integer("limit", 1, 200).value_or(50);
  params.throwIfInvalid();
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    std::optional<std::int64_t> eventId;
    // The filter is on the event a scan was logged under, so a ticket refused as "wrong_event" is
    // listed for the door that scanned it and not for the event it was sold for.
    if (eventUuid) eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(*eventUuid);
    return Reply::ok({{"history", CheckinStore(s.db(), s.organizerId(), s.now()).history(eventId, limit)}});
  });
}

Reply scannerEvents(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    return Reply::ok({{"events", CheckinStore(s.db(), s.organizerId(), s.now()).scannerEvents()}});
  });
}

Reply checkinStats(Call& call) {
  QueryParams params(call);
  // The range starts at 0 instead of 1 so that the client's "no date" value passes validation and
  // can be cleared below.
  auto calendarId = params.integer("calendar_id", 0, INT64_MAX);
  params.throwIfInvalid();
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(call.param("uuid"));
    CheckinStore store(s.db(), s.organizerId(), s.now());
    // 0 stands for "no date", as the client sends it when none is chosen.
    if (calendarId == 0) calendarId.reset();
    // Without this check a date of another event would match no tickets and answer with plausible
    // zeros instead of a 404.
    if (calendarId && !store.isEventDate(eventId, *calendarId)) throw ApiError::notFound("Date not found.");
    return Reply::ok(store.stats(eventId, calendarId));
  });
}

Reply manifest(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    auto eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(s.call().param("uuid"));
    // One read transaction: the tickets and the counters describe the same moment.
    Tx tx(s.db(), Tx::Mode::Deferred);
    Stmt name(s.db(), "SELECT uuid, name FROM events WHERE id = ?");
    name.with(eventId).step();
    ManifestEvent event{eventId, name.text(0), name.text(1)};
    auto stats = CheckinStore(s.db(), s.organizerId(), s.now()).stats(eventId);
    Reply reply;
    // The body is finished JSON text, so manifestEnvelope writes the success and data wrapper
    // itself instead of leaving it to Reply::ok.
    reply.rawJson = manifestEnvelope(s.db(), event, stats, s.now());
    tx.commit();
    return reply;
  });
}

// Problems are gathered over the whole list and thrown together at the end, so one answer names
// each faulty item. Nothing is applied from a batch with a faulty item.
std::vector<SyncItem> parseSyncItems(const json& body) {
  Fields f(body);
  std::vector<SyncItem> items;
  auto list = body.find("checkins");
  if (list == body.end() || !list->is_array()) {
    f.fail("checkins", "The checkins field must be a list.");
    // This throws, as a failure was recorded just above; the code below may therefore dereference
    // the list.
    f.throwIfInvalid();
  }
  // Refused whole, before any item is read: a client that sends more would otherwise hold
  // every door scan for the length of its batch.
  if (list->size() > kMaxSyncBatchItems)
    throw ApiError(413, "batch_too_large",
                   "A sync batch holds at most " + std::to_string(kMaxSyncBatchItems) + " check-ins; this one holds " +
                       std::to_string(list->size()) + ". Send the queue in chunks of " +
                       std::to_string(kMaxSyncBatchItems) + ".");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& raw = (*list)[i];
    // Positions count from zero: an error in the third item is reported under "checkins.2".
    auto prefix = "checkins." + std::to_string(i);
    if (!raw.is_object()) {
      f.fail(prefix, "Each check-in must be an object.");
      continue;
    }
    Fields item(raw);
    auto nonce = item.text("client_nonce", TextRule{true, true, 1, kMaxClientNonceLength});
    // A missing code or time is the item's own problem and gets its own answer; without a
    // nonce the item cannot be answered at all.
    auto code = item.text("ticket_code", TextRule{false, true, 0, kMaxTicketCodeLength});
    auto scannedAt = item.text("scanned_at", TextRule{false, true, 0, 64});
    // Each item is checked by its own Fields, whose errors are moved under the item's prefix;
    // otherwise the same field name in two items could not be told apart.
    f.adopt(prefix, item);
    // A time that is missing or cannot be parsed becomes nullopt, which sync replaces with the
    // arrival time. A missing code becomes an empty one and is looked up like the rest.
    if (nonce) items.push_back({*nonce, code.value_or(""), scannedAt ? parseIsoDateTime(*scannedAt) : std::nullopt});
  }
  f.throwIfInvalid();
  return items;
}

// The list is parsed before the write scope is entered, so a malformed or oversized batch is
// refused without touching the database.
Reply syncCheckins(Call& call) {
  auto items = parseSyncItems(call.body());
  // Lives outside both callbacks because the first one sets it and the second one reads it.
  std::int64_t eventId = 0;
  return OrganizerScope::write(
      call,
      [&](OrganizerScope& s) {
        eventId = EventStore(s.db(), s.organizerId(), s.now()).requireId(call.param("uuid"));
        return CheckinStore(s.db(), s.organizerId(), s.now()).sync(eventId, items);
      },
      [&](OrganizerScope& s, json answer) {
        // Counted after the whole batch, so the figures include the admissions it has just made.
        answer["stats"] = CheckinStore(s.db(), s.organizerId(), s.now()).stats(eventId);
        return Reply::ok(answer);
      });
}

void registerCheckinRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.post("/tickets/scan", org, scanTicket);
  router.get("/tickets/scan/history", org, scanHistory);
  router.del("/tickets/scan/{id}", org, revertCheckin);
  router.get("/scanner/events", org, scannerEvents);
  router.get("/events/{uuid}/checkin/stats", org, checkinStats);
  router.get("/events/{uuid}/checkin/manifest", org, manifest);
  router.post("/events/{uuid}/checkin/sync", org, syncCheckins);
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern makes this
// one visible to the code that collects the areas.
extern const Area kCheckinArea{"checkin", registerCheckinRoutes, nullptr};
