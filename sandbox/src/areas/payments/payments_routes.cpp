// Payments: the organizer's payment profiles under /payment-profiles (with each profile's
// provider methods and legal documents) and the custom payment methods under
// /custom-payment-methods.
#include "areas/area.h"
#include "areas/payments/custom_method_store.h"
#include "areas/payments/payment_profile_store.h"
#include "areas/payments/payments_demo.h"
#include "areas/payments/profile_methods_store.h"
#include "areas/payments/profile_pages_store.h"
#include "core/organizer_scope.h"
#include "core/sandbox_settings.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/query_params.h"

using nlohmann::json;

namespace {
constexpr std::int64_t kMaxPerPage = 100;

// last_page rounds up and is at least 1: 45 rows at 20 per page give 64 / 20 = 3, and no rows give
// 0, raised to 1. perPage must not be zero, which readPageQuery's lower bound ensures.
json listMeta(std::int64_t page, std::int64_t perPage, std::int64_t total) {
  return {{"current_page", page},
          {"last_page", std::max<std::int64_t>(1, (total + perPage - 1) / perPage)},
          {"per_page", perPage},
          {"total", total}};
}

struct PageQuery {
  std::int64_t page = 1;
  std::int64_t perPage = 20;
};

// The result is provisional: the caller reads its other parameters too and then calls
// throwIfInvalid, so that problems are reported together. The upper bounds keep the row offset
// below 100 million.
PageQuery readPageQuery(QueryParams& params) {
  PageQuery q;
  q.page = params.integer("page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  return q;
}

PaymentProfileStore profiles(OrganizerScope& s) { return PaymentProfileStore(s.db(), s.organizerId(), s.now()); }

// Turns an unknown type in the path into a 404 before a database scope is opened.
std::string pageType(Call& call) {
  auto type = call.param("type");
  if (!isLegalPageType(type)) throw ApiError::notFound("Unknown document type: use offer, refund or privacy.");
  return type;
}

// A change of a profile's methods or documents: the work runs in one transaction with the
// profile's updated_at moved, and the answer is what the work answers.
template <class Work>
Reply writeProfilePart(Call& call, Work work) {
  auto id = call.id("id", "Payment profile");
  const auto& body = call.body();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    auto store = profiles(s);
    // The methods and pages stores receive only the profile id, so this is what keeps a request
    // away from another organizer's profile.
    store.requireOwn(id);
    auto reply = work(s, store, id, body);
    // Reached only if the work did not throw, so a refused change leaves updated_at as it was.
    store.touch(id);
    return reply;
  });
}

// countryOf also throws a 404 for a profile that is not the organizer's, which is why the GET
// route for methods has no requireOwn call of its own.
ProfileMethodsStore methodsOf(OrganizerScope& s, PaymentProfileStore& store, std::int64_t id) {
  const auto* settings = s.app().settings;
  // Missing settings are a fault of the setup and not of the request, hence logic_error and not an
  // ApiError. The test also guards the dereference on the next line.
  if (!settings || !settings->connectionSecrets) throw std::logic_error("no key to seal connection settings with");
  return ProfileMethodsStore(s.db(), *settings->connectionSecrets, id, store.countryOf(id), s.now());
}

void registerProfileRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/payment-profiles", org, [](Call& call) {
    QueryParams params(call);
    auto q = readPageQuery(params);
    params.throwIfInvalid();
    return OrganizerScope::read(call, [&](OrganizerScope& s) {
      auto page = profiles(s).list(q.page, q.perPage);
      return Reply::json(200, envelope::paged(std::move(page.rows), listMeta(q.page, q.perPage, page.total)));
    });
  });
  router.get("/payment-profiles/{id}", org, [](Call& call) {
    auto id = call.id("id", "Payment profile");
    return OrganizerScope::read(call, [&](OrganizerScope& s) { return Reply::ok(profiles(s).profile(id)); });
  });
  router.post("/payment-profiles", org, [](Call& call) {
    const auto& body = call.body();
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      auto store = profiles(s);
      // Parsing happens inside the scope because country and currency ids are looked up in its
      // database. If it throws, add is not reached.
      auto id = store.add(parsePaymentProfile(s.db(), body));
      // The profile is read back so that the answer carries the computed status and summaries,
      // which the input does not have.
      return Reply::json(201, envelope::ok(store.profile(id)));
    });
  });
  router.put("/payment-profiles/{id}", org, [](Call& call) {
    auto id = call.id("id", "Payment profile");
    const auto& body = call.body();
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      auto store = profiles(s);
      // update repeats this check, but parsing comes first; without the call here, a bad body sent
      // to a foreign profile would get a validation error in place of a 404.
      store.requireOwn(id);
      store.update(id, parsePaymentProfile(s.db(), body));
      return Reply::ok(store.profile(id));
    });
  });
  router.del("/payment-profiles/{id}", org, [](Call& call) {
    auto id = call.id("id", "Payment profile");
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      // Throws a 404 for a profile that is not the organizer's and a 409 while events still use
      // it.
      profiles(s).remove(id);
      return Reply::ok(nullptr);
    });
  });
}

// The three writes go through writeProfilePart, which checks ownership and moves the profile's
// updated_at. The read does neither and gets its ownership check from methodsOf.
void registerProfileMethodRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/payment-profiles/{id}/methods", org, [](Call& call) {
    auto id = call.id("id", "Payment profile");
    return OrganizerScope::read(call, [&](OrganizerScope& s) {
      auto store = profiles(s);
      return Reply::ok(methodsOf(s, store, id).list());
    });
  });
  router.post("/payment-profiles/{id}/methods/{methodId}", org, [](Call& call) {
    auto methodId = call.id("methodId", "Payment method");
    return writeProfilePart(call,
                            [&](OrganizerScope& s, PaymentProfileStore& store, std::int64_t id, const json& body) {
                              // connect and update share one parser, told apart by its flag: true
                              // here, false for PUT.
                              methodsOf(s, store, id).connect(methodId, parseConnectionChange(body, true));
                              return Reply::json(201, envelope::ok(nullptr));
                            });
  });
  router.put("/payment-profiles/{id}/methods/{methodId}", org, [](Call& call) {
    auto methodId = call.id("methodId", "Payment method");
    return writeProfilePart(call,
                            [&](OrganizerScope& s, PaymentProfileStore& store, std::int64_t id, const json& body) {
                              methodsOf(s, store, id).update(methodId, parseConnectionChange(body, false));
                              return Reply::ok(nullptr);
                            });
  });
  router.del("/payment-profiles/{id}/methods/{methodId}", org, [](Call& call) {
    auto methodId = call.id("methodId", "Payment method");
    return writeProfilePart(call, [&](OrganizerScope& s, PaymentProfileStore& store, std::int64_t id, const json&) {
      methodsOf(s, store, id).disconnect(methodId);
      return Reply::ok(nullptr);
    });
  });
}

void registerProfilePageRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/payment-profiles/{id}/pages", org, [](Call& call) {
    auto id = call.id("id", "Payment profile");
    return OrganizerScope::read(call, [&](OrganizerScope& s) {
      // ProfilePagesStore is not given the organizer, so ownership has to be settled before it is
      // created.
      profiles(s).requireOwn(id);
      return Reply::ok(ProfilePagesStore(s.db(), id, s.now()).list());
    });
  });
  router.get("/payment-profiles/{id}/pages/{type}", org, [](Call& call) {
    auto id = call.id("id", "Payment profile");
    auto type = pageType(call);
    return OrganizerScope::read(call, [&](OrganizerScope& s) {
      profiles(s).requireOwn(id);
      return Reply::ok(ProfilePagesStore(s.db(), id, s.now()).page(type));
    });
  });
  // POST and PUT both create or replace: a screen need not know whether the document exists.
  for (auto save : {&Router::post, &Router::put}) {
    (router.*save)("/payment-profiles/{id}/pages/{type}", org, [](Call& call) {
      // Checked ahead of writeProfilePart, so an unknown type is refused before the profile is
      // looked up.
      auto type = pageType(call);
      return writeProfilePart(call, [&](OrganizerScope& s, PaymentProfileStore&, std::int64_t id, const json& body) {
        return Reply::ok(ProfilePagesStore(s.db(), id, s.now()).save(type, parseLegalPage(body)));
      });
    });
  }
  router.del("/payment-profiles/{id}/pages/{type}", org, [](Call& call) {
    auto type = pageType(call);
    return writeProfilePart(call, [&](OrganizerScope& s, PaymentProfileStore&, std::int64_t id, const json&) {
      ProfilePagesStore(s.db(), id, s.now()).remove(type);
      return Reply::ok(nullptr);
    });
  });
}

void registerCustomMethodRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  // The handlers run after this function has returned, so they capture this lambda by copy; a
  // reference would dangle. A new store is built for each request from its own scope.
  auto store = [](OrganizerScope& s) { return CustomMethodStore(s.db(), s.organizerId(), s.now()); };
  router.get("/custom-payment-methods", org, [store](Call& call) {
    QueryParams params(call);
    auto q = readPageQuery(params);
    // The result is not used, as sort_order is the one accepted value; the call is there to have
    // other values refused.
    params.oneOf("sort", {"sort_order"});
    auto order = params.oneOf("order", {"asc", "desc"});
    params.throwIfInvalid();
    return OrganizerScope::read(call, [&](OrganizerScope& s) {
      std::int64_t total = 0;
      // Without an order parameter the comparison is false and the list is ascending.
      auto rows = store(s).list(q.page, q.perPage, order == "desc", total);
      return Reply::json(200, envelope::paged(std::move(rows), listMeta(q.page, q.perPage, total)));
    });
  });
  // This fixed path does not compete with /custom-payment-methods/{id}, which has no POST route.
  router.post("/custom-payment-methods/update-sort-order", org, [store](Call& call) {
    auto order = parseCustomMethodOrder(call.body());
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      store(s).reorder(order);
      return Reply::ok(nullptr);
    });
  });
  router.get("/custom-payment-methods/{id}", org, [store](Call& call) {
    auto id = call.id("id", "Payment method");
    return OrganizerScope::read(call, [&](OrganizerScope& s) { return Reply::ok(store(s).method(id)); });
  });
  router.post("/custom-payment-methods", org, [store](Call& call) {
    // Needs no database, so a bad body is refused before the write scope opens.
    auto input = parseCustomMethod(call.body());
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      auto methods = store(s);
      // add finishes first and its new id is what method reads back.
      return Reply::json(201, envelope::ok(methods.method(methods.add(input))));
    });
  });
  router.put("/custom-payment-methods/{id}", org, [store](Call& call) {
    auto id = call.id("id", "Payment method");
    const auto& body = call.body();
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      auto methods = store(s);
      // method throws a 404 for an unknown id before the change is parsed. Reading, merging and
      // writing share one write scope, so the merge starts from the row that is about to be
      // updated.
      methods.update(id, parseCustomMethodChange(methods.method(id), body));
      return Reply::ok(methods.method(id));
    });
  });
  router.del("/custom-payment-methods/{id}", org, [store](Call& call) {
    auto id = call.id("id", "Payment method");
    return OrganizerScope::write(call, [&](OrganizerScope& s) {
      store(s).remove(id);
      return Reply::ok(nullptr);
    });
  });
}

void registerPaymentRoutes(Router& router) {
  registerProfileRoutes(router);
  registerProfileMethodRoutes(router);
  registerProfilePageRoutes(router);
  registerCustomMethodRoutes(router);
}
}  // namespace

// Outside this file the area is reached through this object alone, since the functions above have
// internal linkage. A const at namespace scope would have it too without extern.
extern const Area kPaymentsArea{"payments", registerPaymentRoutes, seedPaymentsDemo};
