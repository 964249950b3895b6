#pragma once
// Reading the bodies of the moderation calls.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "areas/reviews/review_store.h"

inline constexpr std::size_t kMaxRejectionComment = 2000;
inline constexpr std::size_t kMaxReviewResponse = 5000;
inline constexpr std::size_t kMaxBulkReviews = 100;

// `reason` (required, a known code) and an optional `comment`; 422 otherwise.
ReviewRejection readRejection(const nlohmann::json& body);
// `ids`: a non-empty array of distinct positive integers, at most kMaxBulkReviews.
std::vector<std::int64_t> readReviewIds(const nlohmann::json& body);
