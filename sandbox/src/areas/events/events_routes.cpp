// The organizer's events under /events: list, totals, form lookups, detail, creation,
// partial update, archive and duplicate.
#include <cmath>

#include "http/api_error.h"
#include "areas/auth/auth_guard.h"
#include "http/envelope.h"
#include "areas/events/event_input.h"
#include "areas/events/event_store.h"
#include "util/query_params.h"
#include "areas/areas.h"
#include "areas/settings/settings_store.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kMaxPerPage = 100;

std::string pageLink(std::int64_t page) { return std::string(kApiBase) + "/events?page=" + std::to_string(page); }

Reply listEvents(Call& call) {
  auto principal = requireAuth(call);
  QueryParams params(call);
  EventListQuery q;
  if (auto status = params.oneOf("status", {"published", "drafts", "archive"})) {
    q.status = *status == "published" ? EventStatusFilter::Published
               : *status == "drafts"  ? EventStatusFilter::Drafts
                                      : EventStatusFilter::Archive;
  }
  q.activeOnly = params.oneOf("lifecycle", {"active"}).has_value();
  q.search = params.text("search", 255);
  q.sortByStart = params.oneOf("sort", {"start_date"}).has_value();
  q.page = params.integer("page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  params.throwIfInvalid();

  auto db = call.app().db.lease();
  auto page = EventStore(*db, principal.organizerId, call.app().clock.now()).list(q);
  auto lastPage = std::max<std::int64_t>(1, (page.total + q.perPage - 1) / q.perPage);
  auto count = static_cast<std::int64_t>(page.rows.size());
  auto from = (q.page - 1) * q.perPage + 1;
  json meta{{"current_page", q.page},
            {"last_page", lastPage},
            {"per_page", q.perPage},
            {"total", page.total},
            {"from", count > 0 ? json(from) : json(nullptr)},
            {"to", count > 0 ? json(from + count - 1) : json(nullptr)}};
  auto body = envelope::paged(std::move(page.rows), std::move(meta));
  body["links"] = {{"first", pageLink(1)},
                   {"last", pageLink(lastPage)},
                   {"prev", q.page > 1 ? json(pageLink(std::min(q.page - 1, lastPage))) : json(nullptr)},
                   {"next", q.page < lastPage ? json(pageLink(q.page + 1)) : json(nullptr)}};
  return Reply::json(200, std::move(body));
}

Reply organizerTotals(Call& call) {
  auto principal = requireAuth(call);
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  auto prefs = SettingsStore(*db).preferences(principal.organizerId, now);
  return Reply::ok(EventStore(*db, principal.organizerId, now).totals(prefs.currencyId));
}

Reply metadata(Call& call) {
  requireAuth(call);
  auto db = call.app().db.lease();
  return Reply::ok(eventMetadata(*db));
}

Reply showEvent(Call& call) {
  auto principal = requireAuth(call);
  auto db = call.app().db.lease();
  EventStore store(*db, principal.organizerId, call.app().clock.now());
  return Reply::ok(store.record(store.requireId(call.param(1))));
}

Reply createEvent(Call& call) {
  auto principal = requireAuth(call);
  const auto& body = call.body();
  auto db = call.app().db.lease();
  auto now = call.app().clock.now();
  auto event = parseNewEvent(body, *db);
  Tx tx(*db);
  event.timezone = SettingsStore(*db).preferences(principal.organizerId, now).timezone;
  EventStore store(*db, principal.organizerId, now);
  auto id = store.create(event);
  auto record = store.record(id);
  tx.commit();
  return Reply::json(201, envelope::ok(std::move(record)));
}

Reply updateEvent(Call& call) {
  auto principal = requireAuth(call);
  const auto& body = call.body();
  auto db = call.app().db.lease();
  EventStore store(*db, principal.organizerId, call.app().clock.now());
  auto id = store.requireId(call.param(1));
  auto changes = parseEventChanges(body, *db);
  Tx tx(*db);
  store.update(id, changes);
  auto record = store.record(id);
  tx.commit();
  return Reply::ok(std::move(record));
}

Reply archiveEvent(Call& call) {
  auto principal = requireAuth(call);
  auto db = call.app().db.lease();
  EventStore store(*db, principal.organizerId, call.app().clock.now());
  auto id = store.requireId(call.param(1));
  store.archive(id);
  return Reply::ok(store.record(id));
}

Reply duplicateEvent(Call& call) {
  auto principal = requireAuth(call);
  auto db = call.app().db.lease();
  EventStore store(*db, principal.organizerId, call.app().clock.now());
  auto source = store.requireId(call.param(1));
  Tx tx(*db);
  auto id = store.duplicate(source);
  auto record = store.record(id);
  tx.commit();
  return Reply::json(201, envelope::ok(std::move(record)));
}

}  // namespace

void registerEventsRoutes(Router& router) {
  // Fixed names first: the uuid pattern would match them too.
  router.get("/events", listEvents);
  router.post("/events", createEvent);
  router.get("/events/stats", organizerTotals);
  router.get("/events/metadata", metadata);
  router.get("/events/([^/]+)", showEvent);
  router.put("/events/([^/]+)", updateEvent);
  router.post("/events/([^/]+)/archive", archiveEvent);
  router.post("/events/([^/]+)/duplicate", duplicateEvent);
}
