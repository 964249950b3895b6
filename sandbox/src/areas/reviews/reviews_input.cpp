/*
 * Turns the JSON bodies of moderation calls into checked values, or throws before a store is
 * touched.
 */
#include "areas/reviews/reviews_input.h"

#include <algorithm>

#include "http/api_error.h"
#include "util/validate.h"

ReviewRejection readRejection(const nlohmann::json& body) {
  Fields f(body);
  auto reason = f.text("reason", TextRule{false, true, 0, 32});
  // An earlier failure on the field keeps its own message. Each path that leaves the reason empty
  // records a failure, so the dereference at the end is reached only with a value.
  if (!reason && !f.failed("reason")) f.fail("reason", "Choose a reason for the rejection.");
  auto comment = f.text("comment", TextRule{false, true, 0, kMaxRejectionComment});
  const auto& known = reviewRejectionReasons();
  if (reason && std::find(known.begin(), known.end(), *reason) == known.end())
    f.fail("reason", "The selected reason is invalid.");
  f.throwIfInvalid();
  return ReviewRejection{*reason, comment};
}

std::vector<std::int64_t> readReviewIds(const nlohmann::json& body) {
  auto fail = [] { return ApiError::invalidField("ids", "The ids must be a list of review ids."); };
  // A body that is not an object has no "ids" to find and is refused the same way.
  auto it = body.find("ids");
  if (it == body.end() || !it->is_array() || it->empty()) throw fail();
  // Repeats count towards the limit, as they are dropped later.
  if (it->size() > kMaxBulkReviews)
    throw ApiError::invalidField("ids", "No more than " + std::to_string(kMaxBulkReviews) + " reviews at once.");
  std::vector<std::int64_t> ids;
  for (const auto& v : *it) {
    if (!v.is_number_integer() || v.get<std::int64_t>() <= 0) throw fail();
    auto id = v.get<std::int64_t>();
    // Keeps the first of each id in the order sent: [7, 3, 7] gives [7, 3].
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}
