// Support tickets under /support: the unread count, the tickets by status, one ticket's
// conversation, a new ticket, a message into it, closing it.
#include "areas/area.h"
#include "areas/support/support_demo.h"
#include "areas/support/support_store.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/query_params.h"
#include "util/validate.h"

namespace {

using nlohmann::json;

// Every look at the tickets first writes the canned replies that fell due since the last.
template <class Work>
Reply withTickets(Call& call, Work&& work) {
  // Even the GET handlers take the write scope, because delivering replies inserts messages and
  // opening a ticket marks them read. Delivery comes before the work, so counts and lists include
  // a reply that has just fallen due.
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    SupportStore store(s.db(), s.organizerId(), s.now());
    store.deliverDueReplies();
    return work(s, store);
  });
}

Reply unreadCount(Call& call) {
  return withTickets(call, [](OrganizerScope&, SupportStore& store) {
    return Reply::ok({{"unread_count", store.unreadCount()}});
  });
}

Reply listTickets(Call& call) {
  QueryParams params(call);
  // Both numbers start at 1 because the store computes its offset as (page - 1) * perPage and the
  // page count below divides by perPage.
  auto page = params.integer("page", 1, 1'000'000).value_or(1);
  auto perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  auto status = params.oneOf("status", {"open", "closed"}).value_or("open");
  // Bad parameters end the call before the scope is opened, so such a request delivers no replies.
  params.throwIfInvalid();
  return withTickets(call, [&](OrganizerScope&, SupportStore& store) {
    auto [rows, total] = store.list(status, page, perPage);
    // Rounds up: 41 tickets at 20 per page give 60 / 20 = 3 pages. An empty list gives 19 / 20 =
    // 0, raised to 1 so that the first page still exists.
    auto lastPage = std::max<std::int64_t>(1, (total + perPage - 1) / perPage);
    // The page numbers travel inside data, next to the rows: the cabinet reads them there.
    json meta = {{"current_page", page}, {"last_page", lastPage}, {"per_page", perPage}, {"total", total}};
    return Reply::ok({{"tickets", std::move(rows)}, {"meta", std::move(meta)}});
  });
}

Reply showTicket(Call& call) {
  return withTickets(call, [](OrganizerScope& s, SupportStore& store) {
    // A GET with an effect: open() marks the staff's messages read, which lowers the unread count.
    return Reply::ok({{"ticket", store.open(s.call().param("uuid"))}});
  });
}

Reply createTicket(Call& call) {
  Fields f(call.body());
  auto subject = f.text("subject", TextRule{true, true, 1, kMaxTicketSubject});
  auto body = f.text("body", TextRule{true, true, 1, kMaxTicketMessage});
  // The dereferences of subject and body below depend on this call having thrown if either is
  // missing.
  f.throwIfInvalid();
  return withTickets(call, [&](OrganizerScope& s, SupportStore& store) {
    // Due replies were already delivered before this ticket existed, so even with a delay of 0 the
    // canned reply appears from the next call on, not in this answer.
    auto uuid = store.create(*subject, *body, s.app().config.supportReplyDelaySeconds);
    // The ticket is read back through open(), giving it the same form as in showTicket.
    return Reply::json(201, {{"success", true}, {"data", {{"ticket", store.open(uuid)}}}});
  });
}

Reply sendMessage(Call& call) {
  Fields f(call.body());
  auto body = f.text("body", TextRule{true, true, 1, kMaxTicketMessage});
  f.throwIfInvalid();
  return withTickets(call, [&](OrganizerScope& s, SupportStore& store) {
    // True only when the message brought a closed ticket back to open.
    return Reply::ok({{"reopened", store.addMessage(s.call().param("uuid"), *body)}});
  });
}

Reply closeTicket(Call& call) {
  return withTickets(call, [](OrganizerScope& s, SupportStore& store) {
    // Closing twice is refused by the store with a 422 and does not count as success.
    store.close(s.call().param("uuid"));
    return Reply::ok(json{{"closed", true}});
  });
}

void registerSupportRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/support/unread-count", org, unreadCount);
  router.get("/support/tickets", org, listTickets);
  router.post("/support/tickets", org, createTicket);
  // The name in braces must match the one the handlers pass to param().
  router.get("/support/tickets/{uuid}", org, showTicket);
  router.post("/support/tickets/{uuid}/messages", org, sendMessage);
  router.post("/support/tickets/{uuid}/close", org, closeTicket);
}

}  // namespace

// Needs extern to be visible outside this source file, since const alone would keep it local.
extern const Area kSupportArea{"support", registerSupportRoutes, seedSupportDemo};
