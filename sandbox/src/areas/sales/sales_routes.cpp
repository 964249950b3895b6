// The organizer's sales: orders under /orders (list, lookups, detail, status, ticket PDF and
// ticket e-mail) and buyers under /visitors.
#include "areas/area.h"
#include "areas/areas.h"
#include "areas/sales/order_store.h"
#include "areas/sales/sales_input.h"
#include "areas/sales/ticket_pdf.h"
#include "areas/sales/visitor_store.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/query_params.h"

namespace {

using nlohmann::json;

// Rounds the page count up and reports at least one page: 41 rows at 20 per page give (41 + 19) /
// 20 = 3, and 0 rows give 1. count is the number of rows on this page, so a page past the end has
// null for from and to.
json pagedMeta(std::int64_t page, std::int64_t perPage, std::int64_t total, std::int64_t count) {
  auto lastPage = std::max<std::int64_t>(1, (total + perPage - 1) / perPage);
  // Row numbers start at 1: page 3 at 20 per page begins at 2 * 20 + 1 = 41.
  auto from = (page - 1) * perPage + 1;
  return {{"current_page", page},
          {"last_page", lastPage},
          {"per_page", perPage},
          {"total", total},
          {"from", count > 0 ? json(from) : json(nullptr)},
          {"to", count > 0 ? json(from + count - 1) : json(nullptr)}};
}

// prev is held to the last page, so asking for page 9 of 3 links back to page 3 and not to the
// empty page 8. next is null from the last page onward.
json pageLinks(const std::string& path, std::int64_t page, std::int64_t lastPage) {
  auto link = [&](std::int64_t p) { return std::string(kApiBase) + path + "?page=" + std::to_string(p); };
  return {{"first", link(1)},
          {"last", link(lastPage)},
          {"prev", page > 1 ? json(link(std::min(page - 1, lastPage))) : json(nullptr)},
          {"next", page < lastPage ? json(link(page + 1)) : json(nullptr)}};
}

Reply pagedReply(const std::string& path, json rows, std::int64_t page, std::int64_t perPage, std::int64_t total) {
  // Counted before rows is moved into the envelope below; after the move its size would no longer
  // mean anything.
  auto count = static_cast<std::int64_t>(rows.size());
  auto meta = pagedMeta(page, perPage, total, count);
  // Taken from meta, so the links and the metadata share one rounding; it must be read before meta
  // is moved away.
  auto lastPage = meta["last_page"].get<std::int64_t>();
  auto body = envelope::paged(std::move(rows), std::move(meta));
  body["links"] = pageLinks(path, page, lastPage);
  return Reply::json(200, std::move(body));
}

// Where the direct PDF links point: this service as the caller reached it.
std::string linkBase(const Call& call) {
  // A request without a Host header gets links to the loopback address.
  auto host = call.header("Host");
  return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + kApiBase;
}

Reply listOrders(Call& call) {
  QueryParams params(call);
  OrderListQuery q;
  q.page = params.integer("page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  q.search = params.text("search", 255);
  auto status = params.text("status", 100);
  q.eventUuid = params.text("event_uuid", 64);
  auto dateFrom = params.text("date_from", 10);
  auto dateTo = params.text("date_to", 10);
  q.paymentMethod = params.text("payment_method", 64);
  // Comes before the parsing below, so problems the reader found are reported ahead of the ones
  // collected here.
  params.throwIfInvalid();

  // Problems of the three parsed filters are gathered first, so one 422 names them all.
  json errors = json::object();
  if (status) {
    if (auto ids = parseStatusList(*status))
      q.statuses = *ids;
    else
      errors["status"] = json::array({"The status must be a known status id or a comma-separated list of them."});
  }
  if (dateFrom) {
    if (auto at = parseCalendarDayStart(*dateFrom))
      q.createdFrom = *at;
    else
      errors["date_from"] = json::array({"The date_from must be a date as YYYY-MM-DD."});
  }
  if (dateTo) {
    if (auto at = parseCalendarDayStart(*dateTo))
      q.createdUntil = *at + 86400;  // the whole last day
    else
      errors["date_to"] = json::array({"The date_to must be a date as YYYY-MM-DD."});
  }
  // createdUntil already lies a day past date_to, so equal dates are 86400 seconds apart and pass.
  // A date_to one day before date_from makes the two values equal, which is why equality is
  // refused.
  if (q.createdFrom && q.createdUntil && *q.createdFrom >= *q.createdUntil)
    errors["date_to"] = json::array({"The date_to must not be before date_from."});
  // A json object iterates in key order, so the headline message is that of date_from, then
  // date_to, then status, whichever failed first in that order.
  if (!errors.empty()) throw ApiError(422, "validation_failed", errors.begin().value()[0].get<std::string>(), errors);

  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    OrderStore store(s.db(), s.organizerId(), s.now());
    // These two checks need the database, so they wait for the scope. An unknown event or payment
    // method is refused as an invalid field instead of giving an empty list.
    if (q.eventUuid && !store.eventExists(*q.eventUuid))
      throw ApiError::invalidField("event_uuid", "The selected event_uuid is invalid.");
    if (q.paymentMethod && !store.paymentMethodExists(*q.paymentMethod))
      throw ApiError::invalidField("payment_method", "The selected payment_method is invalid.");
    auto page = store.list(q);
    return pagedReply("/orders", std::move(page.rows), q.page, q.perPage, page.total);
  });
}

Reply orderStatuses(Call& call) {
  return OrganizerScope::read(
      call, [](OrganizerScope& s) { return Reply::ok(OrderStore(s.db(), s.organizerId(), s.now()).statuses()); });
}

Reply paymentMethods(Call& call) {
  return OrganizerScope::read(
      call, [](OrganizerScope& s) { return Reply::ok(OrderStore(s.db(), s.organizerId(), s.now()).paymentMethods()); });
}

Reply showOrder(Call& call) {
  return OrganizerScope::read(call, [](OrganizerScope& s) {
    OrderStore store(s.db(), s.organizerId(), s.now());
    // The signature from the path is first resolved to an order id; the link base is passed along
    // because the detail holds direct PDF links.
    return Reply::ok(store.detail(store.requireOrder(s.call().param("signature")), linkBase(s.call())));
  });
}

Reply updateStatus(Call& call) {
  const auto& body = call.body();
  // contains is false for a body that is not an object, so that case and a missing member both
  // become null and fail the integer check. The conditional yields a temporary, which the const
  // reference keeps alive.
  const auto& value = body.contains("status_id") ? body["status_id"] : json();
  if (!value.is_number_integer()) throw ApiError::invalidField("status_id", "The status_id must be an integer.");
  // Held in 64 bits until the range check has passed; narrowing to int first could wrap a large
  // number into a known status id.
  const auto statusId = value.get<std::int64_t>();
  if (statusId < kOrderPending || statusId > kOrderAwaitingManualPayment)
    throw ApiError::invalidField("status_id", "The selected status_id is invalid.");
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    OrderStore store(s.db(), s.organizerId(), s.now());
    auto id = store.requireOrder(s.call().param("signature"));
    store.changeStatus(id, static_cast<int>(statusId));
    // Read after the change and inside the same scope, so the reply shows the order as it now
    // stands.
    return Reply::ok(store.detail(id, linkBase(s.call())));
  });
}

Reply pdfReply(const TicketBundle& bundle) {
  auto reply = Reply::bytes(renderTicketPdf(bundle.tickets), "application/pdf");
  // attachment makes a browser save the file under the bundle's name instead of showing it;
  // no-store keeps the ticket out of caches.
  reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + bundle.fileName + "\"");
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

// Two ways in: the organizer's bearer token, or the key of a direct link from the order
// detail, which a browser can open without the token.
Reply ticketPdf(Call& call) {
  const auto signature = call.param("signature");
  const auto itemId = call.id("item", "Order item");
  // An empty key counts as no key and falls through to the bearer token.
  if (auto key = call.query("key"); key && !key->empty()) {
    // No organizer is signed in on this path, so there is no OrganizerScope: the connection is
    // leased directly and the order row itself tells whose order it is.
    auto db = call.app().db.lease();
    Stmt owner(*db, "SELECT id, organizer_id FROM orders WHERE signature = ?");
    owner.with(signature);
    // An unknown signature and a wrong key share one 404, so the answer does not tell which of
    // them failed. The expected key is asked for by signature and item together. step must succeed
    // before the columns of owner are read.
    if (!owner.step() || *key != ticketLinkKey(*db, signature, itemId)) throw ApiError::notFound("Ticket not found.");
    // The order's own organizer_id limits the store, as the signed-in organizer's id does on the
    // other path.
    OrderStore store(*db, owner.integer(1), call.app().clock.now());
    return pdfReply(store.ticketBundle(owner.integer(0), itemId));
  }
  // The route is registered as Public, so the handler authenticates the caller itself, and does so
  // before it opens the organizer's scope.
  call.setPrincipal(authenticateOrganizer(call));
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    OrderStore store(s.db(), s.organizerId(), s.now());
    return pdfReply(store.ticketBundle(store.requireOrder(signature), itemId));
  });
}

Reply sendTicketEmail(Call& call) {
  (void)call.body();  // the payload carries nothing the sandbox reads, but must be JSON
  return OrganizerScope::write(call, [](OrganizerScope& s) {
    OrderStore store(s.db(), s.organizerId(), s.now());
    auto orderId = store.requireOrder(s.call().param("signature"));
    auto itemId = s.call().id("item", "Order item");
    auto bundle = store.ticketBundle(orderId, itemId);
    // Refused before anything is rendered or queued.
    if (bundle.recipient.empty()) throw ApiError(422, "no_recipient", "The buyer of this order has no e-mail address.");
    // All tickets of the bundle belong to one order item, so the first one supplies the event,
    // buyer and order number for the text. This needs a bundle with at least one ticket.
    const auto& first = bundle.tickets.front();
    store.queueEmail(orderId, itemId, bundle.recipient, "Your tickets: " + first.eventName,
                     "Hello " + first.buyerName + ",\n\nyour tickets for " + first.eventName + " (order #" +
                         first.orderNumber + ") are attached.\n",
                     bundle.fileName, renderTicketPdf(bundle.tickets));
    return Reply::json(200, envelope::okWithMessage(json{{"recipient", bundle.recipient}}, "Ticket e-mail sent."));
  });
}

Reply listVisitors(Call& call) {
  QueryParams params(call);
  VisitorListQuery q;
  q.page = params.integer("page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  q.search = params.text("search", 255);
  q.eventUuid = params.text("event_uuid", 64);
  params.throwIfInvalid();
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    // An order store is made only to look up the event; the visitor store has no such check.
    if (q.eventUuid && !OrderStore(s.db(), s.organizerId(), s.now()).eventExists(*q.eventUuid))
      throw ApiError::invalidField("event_uuid", "The selected event_uuid is invalid.");
    auto [rows, total] = VisitorStore(s.db(), s.organizerId()).list(q);
    return pagedReply("/visitors", std::move(rows), q.page, q.perPage, total);
  });
}

// Orders and tickets are paged separately but share one per_page, limited to 50 here and not to
// kMaxPerPage, since one card carries both lists.
Reply showVisitor(Call& call) {
  QueryParams params(call);
  VisitorCardQuery q;
  q.ordersPage = params.integer("orders_page", 1, 1'000'000).value_or(1);
  q.ticketsPage = params.integer("tickets_page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, 50).value_or(20);
  params.throwIfInvalid();
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    return Reply::ok(VisitorStore(s.db(), s.organizerId()).card(s.call().param("key"), q));
  });
}

void registerSalesRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  // Fixed names first: the signature pattern would match them too.
  router.get("/orders", org, listOrders);
  router.get("/orders/statuses", org, orderStatuses);
  router.get("/orders/payment-methods", org, paymentMethods);
  router.get("/orders/{signature}", org, showOrder);
  router.patch("/orders/{signature}/status", org, updateStatus);
  // Public because the handler accepts a link key in place of the token and checks both by itself.
  router.get("/orders/{signature}/order-items/{item}/ticket-pdf", Access::Public, ticketPdf);
  router.post("/orders/{signature}/order-items/{item}/send-ticket-email", org, sendTicketEmail);
  router.get("/visitors", org, listVisitors);
  // A participant key may hold "/", which arrives decoded: the key is the rest of the path.
  router.get("/visitors/{key:.+}", org, showVisitor);
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern makes it visible to
// the code that gathers the areas.
extern const Area kSalesArea{"sales", registerSalesRoutes, nullptr};
