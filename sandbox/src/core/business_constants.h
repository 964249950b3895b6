#pragma once
// The ids and limits that are part of the service's contract, defined once. The order
// status ids are the rows of order_statuses (migration 004) and travel in the API as
// status_id.
#include <cstddef>
#include <cstdint>

inline constexpr int kOrderPending = 1;
inline constexpr int kOrderPaid = 2;
inline constexpr int kOrderCancelled = 3;
inline constexpr int kOrderRefunded = 4;
inline constexpr int kOrderAwaitingManualPayment = 5;

// The same ids for SQL text assembled from literals; the checks below keep the two in step.
#define SQL_ORDER_PAID "2"
#define SQL_ORDERS_UNPAID "1, 5"
static_assert(SQL_ORDER_PAID[0] - '0' == kOrderPaid);
static_assert(SQL_ORDERS_UNPAID[0] - '0' == kOrderPending && SQL_ORDERS_UNPAID[3] - '0' == kOrderAwaitingManualPayment);

// Paging of lists.
inline constexpr std::int64_t kMaxPerPage = 100;

// Input limits.
inline constexpr std::size_t kPasswordMaxLength = 1024;
inline constexpr std::size_t kMaxTicketCodeLength = 512;
inline constexpr std::size_t kMaxClientNonceLength = 100;
inline constexpr std::size_t kMaxCustomerLocales = 20;
inline constexpr double kMaxPrice = 1'000'000'000;
