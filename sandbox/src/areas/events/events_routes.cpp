// The organizer's events under /events: list, totals, form lookups, detail, creation,
// partial update, archive and duplicate.
#include <cmath>

#include "areas/area.h"
#include "areas/events/event_input.h"
#include "areas/events/event_store.h"
#include "areas/events/events_demo.h"
#include "areas/settings/settings_store.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/query_params.h"

namespace {

using nlohmann::json;

// Builds the path from the API base and the page number alone, so page 2 gives the base followed
// by /events?page=2.
std::string pageLink(std::int64_t page) { return std::string(kApiBase) + "/events?page=" + std::to_string(page); }

// Reads the whole query into an EventListQuery first, then runs the list inside a read scope and
// wraps the rows with paging data. The scope supplies the organizer id and the clock, so neither
// is taken from the request.
Reply listEvents(Call& call) {
  QueryParams params(call);
  EventListQuery q;
  // Without a status parameter the branch is skipped and q keeps the default filter of
  // EventListQuery.
  if (auto status = params.oneOf("status", {"published", "drafts", "archive"})) {
    q.status = *status == "published" ? EventStatusFilter::Published
               : *status == "drafts"  ? EventStatusFilter::Drafts
                                      : EventStatusFilter::Archive;
  }
  // "active" is the one accepted value, so the mere presence of a result serves as the flag; sort
  // works the same way with start_date.
  q.activeOnly = params.oneOf("lifecycle", {"active"}).has_value();
  q.search = params.text("search", 255);
  q.sortByStart = params.oneOf("sort", {"start_date"}).has_value();
  q.page = params.integer("page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  // Has to stay ahead of the scope below, so that a query with bad parameters is refused before
  // the database is read.
  params.throwIfInvalid();

  auto page = OrganizerScope::read(
      call, [&](OrganizerScope& s) { return EventStore(s.db(), s.organizerId(), s.now()).list(q); });
  // Rounds up to whole pages: 41 events at 20 per page give (41 + 19) / 20 = 3. An empty list
  // would give 0, which max raises to 1 so that the first and last links name a real page.
  auto lastPage = std::max<std::int64_t>(1, (page.total + q.perPage - 1) / q.perPage);
  // Must be taken before page.rows is moved into the body further down.
  auto count = static_cast<std::int64_t>(page.rows.size());
  auto from = (q.page - 1) * q.perPage + 1;
  // from and to are positions counted from 1: page 3 at 20 per page starts at 41, and with a
  // single row also ends at 41. A page without rows answers null for both, since there is no
  // position to name.
  json meta{{"current_page", q.page},
            {"last_page", lastPage},
            {"per_page", q.perPage},
            {"total", page.total},
            {"from", count > 0 ? json(from) : json(nullptr)},
            {"to", count > 0 ? json(from + count - 1) : json(nullptr)}};
  auto body = envelope::paged(std::move(page.rows), std::move(meta));
  // prev is capped at the last page, so a request for page 50 of 3 points back to page 3 and not
  // to the empty page 49. The same request gets no next, because 50 is not below 3.
  body["links"] = {{"first", pageLink(1)},
                   {"last", pageLink(lastPage)},
                   {"prev", q.page > 1 ? json(pageLink(std::min(q.page - 1, lastPage))) : json(nullptr)},
                   {"next", q.page < lastPage ? json(pageLink(q.page + 1)) : json(nullptr)}};
  return Reply::json(200, std::move(body));
}

// The totals are computed for the currency in the organizer's preferences, which is why the
// settings are read first, in the same scope.
Reply organizerTotals(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    auto prefs = SettingsStore(s.db()).preferences(s.organizerId(), s.now());
    return Reply::ok(EventStore(s.db(), s.organizerId(), s.now()).totals(prefs.currencyId));
  });
}

Reply metadata(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) { return Reply::ok(eventMetadata(s.db())); });
}

Reply showEvent(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    EventStore store(s.db(), s.organizerId(), s.now());
    return Reply::ok(store.record(store.requireId(s.call().param("uuid"))));
  });
}

// Parses the body, fills in the time zone and inserts the event in one write scope, then reads the
// new record back so that the answer shows what was stored. parseNewEvent also needs the database,
// so it runs inside the scope.
Reply createEvent(Call& call) {
  const auto& body = call.body();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    auto event = parseNewEvent(body, s.db());
    // Set after parsing, so the zone from the organizer's settings replaces whatever the parsed
    // event held.
    event.timezone = SettingsStore(s.db()).preferences(s.organizerId(), s.now()).timezone;
    EventStore store(s.db(), s.organizerId(), s.now());
    return Reply::json(201, envelope::ok(store.record(store.create(event))));
  });
}

// Resolves the id through requireEditableId, where archiving and duplicating use requireId. That
// check comes before the body is parsed, so an event that fails it is refused whatever the changes
// are.
Reply updateEvent(Call& call) {
  const auto& body = call.body();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    EventStore store(s.db(), s.organizerId(), s.now());
    auto id = store.requireEditableId(s.call().param("uuid"));
    store.update(id, parseEventChanges(body, s.db()));
    return Reply::ok(store.record(id));
  });
}

Reply archiveEvent(Call& call) {
  return OrganizerScope::write(call, [](OrganizerScope& s) {
    EventStore store(s.db(), s.organizerId(), s.now());
    auto id = store.requireId(s.call().param("uuid"));
    store.archive(id);
    return Reply::ok(store.record(id));
  });
}

Reply duplicateEvent(Call& call) {
  return OrganizerScope::write(call, [](OrganizerScope& s) {
    EventStore store(s.db(), s.organizerId(), s.now());
    // id is the copy's, not the source's, so the 201 answer describes the new event.
    auto id = store.duplicate(store.requireId(s.call().param("uuid")));
    return Reply::json(201, envelope::ok(store.record(id)));
  });
}

void registerEventsRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  // Fixed names first: the uuid pattern would match them too.
  router.get("/events", org, listEvents);
  router.post("/events", org, createEvent);
  router.get("/events/stats", org, organizerTotals);
  router.get("/events/metadata", org, metadata);
  router.get("/events/{uuid}", org, showEvent);
  router.put("/events/{uuid}", org, updateEvent);
  router.post("/events/{uuid}/archive", org, archiveEvent);
  router.post("/events/{uuid}/duplicate", org, duplicateEvent);
}

}  // namespace

// A const at namespace scope is local to its file by default; extern makes this entry visible to
// other files. It is also the way out for registerEventsRoutes, which the unnamed namespace hides.
extern const Area kEventsArea{"events", registerEventsRoutes, seedEventsDemo};
