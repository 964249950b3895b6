// An event's dates and ticket categories under /events/{uuid}/schedule and
// /events/{uuid}/ticket-categories.
#include "areas/area.h"
#include "areas/events/event_store.h"
#include "areas/schedule/schedule_input.h"
#include "areas/schedule/schedule_store.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "http/envelope.h"

namespace {

// Runs the work on the schedule of the signed-in organizer's event named in the path,
// inside the write scope's transaction. Changes to an archived event are refused; reads are not.
template <class Work>
Reply withSchedule(Call& call, Work work) {
  // Read before the scope opens, so a body that cannot be read ends the request without a
  // transaction.
  const auto& body = call.body();
  // Any method but GET counts as a change, so a new writing route gets the archive check without
  // asking for it.
  const bool changing = call.http().method != "GET";
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    EventStore events(s.db(), s.organizerId(), s.now());
    auto uuid = call.param("uuid");
    // Both calls look the event up through the organizer's own store. This is where ownership is
    // settled: ScheduleStore gets only the event id and knows no organizer.
    auto eventId = changing ? events.requireEditableId(uuid) : events.requireId(uuid);
    ScheduleStore store(s.db(), eventId);
    return work(store, body);
  });
}

void registerScheduleRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/events/{uuid}/schedule", org, [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto&) { return Reply::ok(s.slots()); });
  });
  router.post("/events/{uuid}/schedule", org, [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto& body) {
      // Works from the inside out: the body is validated, the row inserted, and the new row read
      // back for the 201 reply.
      return Reply::json(201, envelope::ok(s.slot(s.addSlot(parseSlot(body)))));
    });
  });
  router.put("/events/{uuid}/schedule/{id}", org, [](Call& call) {
    // The id is taken from the path before the transaction starts and captured by value for the
    // work inside it.
    auto id = call.id("id", "Date");
    return withSchedule(call, [id](ScheduleStore& s, const auto& body) {
      s.updateSlot(id, parseSlot(body));
      // Read back from the table, so the reply has the same form as the list, including
      // has_paid_orders.
      return Reply::ok(s.slot(id));
    });
  });
  router.del("/events/{uuid}/schedule/{id}", org, [](Call& call) {
    auto id = call.id("id", "Date");
    return withSchedule(call, [id](ScheduleStore& s, const auto&) {
      s.deleteSlot(id);
      return Reply::ok(nullptr);
    });
  });

  router.get("/events/{uuid}/ticket-categories", org, [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto&) { return Reply::ok(s.categories()); });
  });
  router.post("/events/{uuid}/ticket-categories", org, [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto& body) {
      // true makes the name compulsory, as a new category has no earlier one to keep.
      return Reply::json(201, envelope::ok(s.category(s.addCategory(parseCategory(body, true)))));
    });
  });
  router.put("/events/{uuid}/ticket-categories/{id}", org, [](Call& call) {
    auto id = call.id("id", "Ticket category");
    return withSchedule(call, [id](ScheduleStore& s, const auto& body) {
      // false lets the body hold any subset of the members; the others keep their stored values.
      s.updateCategory(id, parseCategory(body, false));
      return Reply::ok(s.category(id));
    });
  });
  router.del("/events/{uuid}/ticket-categories/{id}", org, [](Call& call) {
    auto id = call.id("id", "Ticket category");
    return withSchedule(call, [id](ScheduleStore& s, const auto&) {
      s.deleteCategory(id);
      return Reply::ok(nullptr);
    });
  });
}

}  // namespace

// extern gives the constant external linkage, which a const at namespace scope lacks by default.
extern const Area kScheduleArea{"schedule", registerScheduleRoutes, nullptr};
