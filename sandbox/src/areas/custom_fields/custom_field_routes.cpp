// An event's checkout questions under /events/{uuid}/custom-fields: list, create, partial
// change, delete and reorder.
#include "areas/area.h"
#include "areas/custom_fields/custom_field_demo.h"
#include "areas/custom_fields/custom_field_input.h"
#include "areas/custom_fields/custom_field_store.h"
#include "areas/events/event_store.h"
#include "core/organizer_scope.h"
#include "http/envelope.h"

namespace {

// Looks the event up under the signed-in organizer before the store is built, so work gets a store
// already bound to that one event.
template <class Work>
Reply readFields(Call& call, Work work) {
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    CustomFieldStore store(s.db(), EventStore(s.db(), s.organizerId(), s.now()).requireId(call.param("uuid")));
    return work(store);
  });
}

// Writes run in the scope's one transaction, and an archived event's questions stay as they were.
template <class Work>
Reply writeFields(Call& call, Work work) {
  const auto& body = call.body();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    CustomFieldStore store(s.db(), EventStore(s.db(), s.organizerId(), s.now()).requireEditableId(call.param("uuid")));
    return work(store, body);
  });
}

void registerCustomFieldRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/events/{uuid}/custom-fields", org,
             [](Call& call) { return readFields(call, [](CustomFieldStore& s) { return Reply::ok(s.list()); }); });
  // Before the {id} routes: "reorder" would match the id pattern otherwise.
  router.post("/events/{uuid}/custom-fields/reorder", org, [](Call& call) {
    // The order is parsed first and then checked against the event's own questions by the store;
    // the reply lists them in their new order.
    return writeFields(call, [](CustomFieldStore& s, const auto& body) {
      s.reorder(parseFieldOrder(body));
      return Reply::ok(s.list());
    });
  });
  router.post("/events/{uuid}/custom-fields", org, [](Call& call) {
    return writeFields(call, [](CustomFieldStore& s, const auto& body) {
      // The new row is read back by its id, so the reply shows the question as stored.
      return Reply::json(201, envelope::ok(s.field(s.add(parseCustomField(body)))));
    });
  });
  router.patch("/events/{uuid}/custom-fields/{id}", org, [](Call& call) {
    auto id = call.id("id", "Question");
    return writeFields(call, [id](CustomFieldStore& s, const auto& body) {
      // writeBody runs before the change is parsed, so an unknown id is reported as not found even
      // when the body is bad too. Reading the base and writing the result share one transaction.
      s.update(id, parseCustomFieldChange(s.writeBody(id), body));
      return Reply::ok(s.field(id));
    });
  });
  router.del("/events/{uuid}/custom-fields/{id}", org, [](Call& call) {
    auto id = call.id("id", "Question");
    return writeFields(call, [id](CustomFieldStore& s, const auto&) {
      s.remove(id);
      return Reply::ok(nullptr);
    });
  });
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern lets other files
// refer to this area.
extern const Area kCustomFieldsArea{"custom-fields", registerCustomFieldRoutes, seedCustomFieldsDemo};
