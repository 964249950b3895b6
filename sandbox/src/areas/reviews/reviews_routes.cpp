// Reviews under /reviews: statistics, the list with its filters, one review, and
// moderation (publish, reject, reply), one by one or in bulk.
#include "areas/area.h"
#include "areas/reviews/review_store.h"
#include "areas/reviews/reviews_demo.h"
#include "areas/reviews/reviews_input.h"
#include "areas/team/team_permissions.h"
#include "core/business_constants.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/query_params.h"
#include "util/validate.h"

namespace {

using nlohmann::json;

Reply reviewStats(Call& call) {
  return OrganizerScope::read(
      call, [](OrganizerScope& s) { return Reply::ok(ReviewStore(s.db(), s.organizerId(), s.now()).stats()); });
}

// All parameters are read before throwIfInvalid, so the request is refused before any scope is
// opened.
Reply listReviews(Call& call) {
  QueryParams params(call);
  ReviewListQuery q;
  q.page = params.integer("page", 1, 1'000'000).value_or(1);
  q.perPage = params.integer("per_page", 1, kMaxPerPage).value_or(20);
  q.status = params.oneOf("status", {"moderated", "published", "rejected", "draft", "hidden"});
  q.search = params.text("search", 255);
  auto needResponse = params.oneOf("need_response", {"1", "0", "true", "false"});
  params.throwIfInvalid();
  // An absent parameter equals neither word, so it means false, as "0" and "false" do.
  q.needResponse = needResponse == "1" || needResponse == "true";
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    auto [rows, total] = ReviewStore(s.db(), s.organizerId(), s.now()).list(q);
    // Rounds up: 41 reviews at 20 a page give 60 / 20 = 3 pages. With no reviews the division
    // gives 0, which is raised to 1. perPage is at least 1 here, so it can divide.
    auto lastPage = std::max<std::int64_t>(1, (total + q.perPage - 1) / q.perPage);
    // The page numbers travel inside data, next to the rows: the cabinet reads them there.
    json meta = {{"current_page", q.page}, {"last_page", lastPage}, {"per_page", q.perPage}, {"total", total}};
    return Reply::ok({{"reviews", std::move(rows)}, {"meta", std::move(meta)}});
  });
}

Reply showReview(Call& call) {
  auto id = call.id("id", "Review");
  return OrganizerScope::read(
      call, [&](OrganizerScope& s) { return Reply::ok(ReviewStore(s.db(), s.organizerId(), s.now()).detail(id)); });
}

// Runs one moderation step for a signed-in user allowed to moderate, and answers the
// review as it is afterwards.
template <class Step>
Reply moderate(Call& call, Step&& step) {
  auto id = call.id("id", "Review");
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    // The check needs the opened scope, and comes before the store is used, so a refused user
    // learns nothing about the review.
    requirePermission(s, Permission::ModerateReviews);
    ReviewStore store(s.db(), s.organizerId(), s.now());
    step(store, id);
    // Read through the same store after the step, so the answer carries the new status or reply.
    return Reply::ok(store.detail(id));
  });
}

Reply publishReview(Call& call) {
  return moderate(call, [](ReviewStore& store, std::int64_t id) { store.publish(id); });
}

Reply rejectReview(Call& call) {
  // The body is read before the write scope is opened, so a bad reason is refused without starting
  // one.
  auto rejection = readRejection(call.body());
  return moderate(call, [&](ReviewStore& store, std::int64_t id) { store.reject(id, rejection); });
}

Reply respondReview(Call& call) {
  Fields f(call.body());
  auto response = f.text("response", TextRule{true, true, 1, kMaxReviewResponse});
  f.throwIfInvalid();
  // The lambda borrows the response, which lives until moderate returns.
  return moderate(call, [&](ReviewStore& store, std::int64_t id) { store.respond(id, *response); });
}

// Checks every review before changing any: one that cannot make the move refuses the whole
// batch, naming the ids at fault.
template <class Allowed, class Step>
Reply moderateBulk(Call& call, const char* refusal, Allowed&& allowed, Step&& step) {
  // The ids come back without repeats, so a review is stepped once per call and counted once in
  // the answer.
  auto ids = readReviewIds(call.body());
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    requirePermission(s, Permission::ModerateReviews);
    ReviewStore store(s.db(), s.organizerId(), s.now());
    std::string blocked;
    // This pass only reads. An id that is not the organizer's makes requireStatus throw at once,
    // while ids with an unsuitable status are gathered: 4 and 9 become "4, 9".
    for (auto id : ids)
      if (!allowed(store.requireStatus(id))) blocked += (blocked.empty() ? "" : ", ") + std::to_string(id);
    if (!blocked.empty()) {
      auto message = std::string(refusal) + " (" + blocked + ")";
      // The same text goes out as the general message and under "ids", where a form looks for its
      // field's errors.
      throw ApiError(422, "invalid_transition", message, json{{"ids", json::array({message})}});
    }
    // Reached only when each id passed, and still in the same write scope as the checks.
    for (auto id : ids) step(store, id);
    return Reply::ok({{"updated", ids.size()}});
  });
}

// The allowed test decides for the whole batch before the first publish runs.
Reply bulkPublish(Call& call) {
  return moderateBulk(
      call, "Some of these reviews are already published.", [](const std::string& st) { return canPublishReview(st); },
      [](ReviewStore& store, std::int64_t id) { store.publish(id); });
}

Reply bulkReject(Call& call) {
  // Takes the reason and comment from the same body that moderateBulk reads the ids from. One
  // rejection is applied to each review in the batch.
  auto rejection = readRejection(call.body());
  return moderateBulk(
      call, "Only reviews waiting for moderation can be rejected.",
      [](const std::string& st) { return canRejectReview(st); },
      [&](ReviewStore& store, std::int64_t id) { store.reject(id, rejection); });
}

void registerReviewRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  // Fixed names before {id}, which would match them too.
  router.get("/reviews/stats", org, reviewStats);
  router.post("/reviews/bulk/publish", org, bulkPublish);
  router.post("/reviews/bulk/reject", org, bulkReject);
  router.get("/reviews", org, listReviews);
  router.get("/reviews/{id}", org, showReview);
  // The single moves share their last path word with the bulk ones, so "bulk" would be taken as an
  // id if these came first.
  router.post("/reviews/{id}/publish", org, publishReview);
  router.post("/reviews/{id}/reject", org, rejectReview);
  router.post("/reviews/{id}/respond", org, respondReview);
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern lets other files
// refer to this one.
extern const Area kReviewsArea{"reviews", registerReviewRoutes, seedReviewsDemo};
