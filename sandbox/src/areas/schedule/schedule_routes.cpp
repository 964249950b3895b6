// An event's dates and ticket categories under /events/{uuid}/schedule and
// /events/{uuid}/ticket-categories.
#include <charconv>

#include "http/api_error.h"
#include "areas/auth/auth_guard.h"
#include "http/envelope.h"
#include "areas/events/event_input.h"
#include "areas/events/event_store.h"
#include "areas/areas.h"
#include "areas/schedule/schedule_store.h"

namespace {

// A path id that is not a positive integer names nothing.
std::int64_t pathId(const Call& call, std::size_t index, const char* what) {
  auto text = call.param(index);
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0)
    throw ApiError::notFound(std::string(what) + " not found.");
  return id;
}

// Runs the work on the schedule of the signed-in organizer's event named in the path,
// inside one transaction.
template <class Work>
Reply withSchedule(Call& call, Work work) {
  auto principal = requireAuth(call);
  const auto& body = call.body();
  auto db = call.app().db.lease();
  auto eventId = EventStore(*db, principal.organizerId, call.app().clock.now()).requireId(call.param(1));
  Tx tx(*db);
  ScheduleStore store(*db, eventId);
  Reply reply = work(store, body);
  tx.commit();
  return reply;
}

}  // namespace

void registerScheduleRoutes(Router& router) {
  router.get("/events/([^/]+)/schedule", [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto&) { return Reply::ok(s.slots()); });
  });
  router.post("/events/([^/]+)/schedule", [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto& body) {
      return Reply::json(201, envelope::ok(s.slot(s.addSlot(parseSlot(body)))));
    });
  });
  router.put("/events/([^/]+)/schedule/([^/]+)", [](Call& call) {
    auto id = pathId(call, 2, "Date");
    return withSchedule(call, [id](ScheduleStore& s, const auto& body) {
      s.updateSlot(id, parseSlot(body));
      return Reply::ok(s.slot(id));
    });
  });
  router.del("/events/([^/]+)/schedule/([^/]+)", [](Call& call) {
    auto id = pathId(call, 2, "Date");
    return withSchedule(call, [id](ScheduleStore& s, const auto&) {
      s.deleteSlot(id);
      return Reply::ok(nullptr);
    });
  });

  router.get("/events/([^/]+)/ticket-categories", [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto&) { return Reply::ok(s.categories()); });
  });
  router.post("/events/([^/]+)/ticket-categories", [](Call& call) {
    return withSchedule(call, [](ScheduleStore& s, const auto& body) {
      return Reply::json(201, envelope::ok(s.category(s.addCategory(parseCategory(body, true)))));
    });
  });
  router.put("/events/([^/]+)/ticket-categories/([^/]+)", [](Call& call) {
    auto id = pathId(call, 2, "Ticket category");
    return withSchedule(call, [id](ScheduleStore& s, const auto& body) {
      s.updateCategory(id, parseCategory(body, false));
      return Reply::ok(s.category(id));
    });
  });
  router.del("/events/([^/]+)/ticket-categories/([^/]+)", [](Call& call) {
    auto id = pathId(call, 2, "Ticket category");
    return withSchedule(call, [id](ScheduleStore& s, const auto&) {
      s.deleteCategory(id);
      return Reply::ok(nullptr);
    });
  });
}
