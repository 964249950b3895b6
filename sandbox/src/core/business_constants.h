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
#define SQL_ORDER_CANCELLED "3"
#define SQL_ORDER_REFUNDED "4"
#define SQL_ORDERS_UNPAID "1, 5"
static_assert(SQL_ORDER_PAID[0] - '0' == kOrderPaid);
static_assert(SQL_ORDER_CANCELLED[0] - '0' == kOrderCancelled && SQL_ORDER_REFUNDED[0] - '0' == kOrderRefunded);
static_assert(SQL_ORDERS_UNPAID[0] - '0' == kOrderPending && SQL_ORDERS_UNPAID[3] - '0' == kOrderAwaitingManualPayment);

// The sold tickets, as a FROM clause naming them t and their orders o: the tickets of paid
// orders. Tickets issued without an order are admitted but not sold. The event's
// tickets_sold and the scanner's "Sold" both count these, so the two screens agree.
#define SQL_SOLD_TICKETS "tickets t JOIN orders o ON o.id = t.order_id AND o.status_id = " SQL_ORDER_PAID

// Paging of lists.
inline constexpr std::int64_t kMaxPerPage = 100;

// Input limits.
inline constexpr std::size_t kPasswordMaxLength = 1024;
inline constexpr std::size_t kMaxTicketCodeLength = 512;
inline constexpr std::size_t kMaxClientNonceLength = 100;
// Check-ins in one offline upload. The whole batch is one write transaction, and every door
// scan waits while it runs: 500 items keep that to a few tens of milliseconds, and a longer
// queue goes up in chunks of this size.
inline constexpr std::size_t kMaxSyncBatchItems = 500;
inline constexpr std::size_t kMaxCustomerLocales = 20;
inline constexpr double kMaxPrice = 1'000'000'000;
