/*
 * Decides which status changes an order may make, from one table of from-to pairs, and words the
 * refusal for the rest.
 */
#include "areas/sales/order_transitions.h"

#include <array>
#include <utility>

#include "core/business_constants.h"

namespace {

// No pair starts from refunded, so that status is final. The size must follow the list: a pair
// removed without lowering it leaves a {0, 0} entry.
constexpr std::array<std::pair<int, int>, 9> kAllowed = {{
    {kOrderPending, kOrderPaid},
    {kOrderPending, kOrderCancelled},
    {kOrderPending, kOrderAwaitingManualPayment},
    {kOrderAwaitingManualPayment, kOrderPaid},
    {kOrderAwaitingManualPayment, kOrderCancelled},
    {kOrderAwaitingManualPayment, kOrderPending},
    {kOrderPaid, kOrderRefunded},
    {kOrderPaid, kOrderCancelled},
    // A cancelled order that was never paid may be revived, to wait for its payment again.
    {kOrderCancelled, kOrderPending},
}};

const char* statusWord(int id) {
  switch (id) {
    case kOrderPending:
      return "pending";
    case kOrderPaid:
      return "paid";
    case kOrderCancelled:
      return "cancelled";
    case kOrderRefunded:
      return "refunded";
    case kOrderAwaitingManualPayment:
      return "awaiting payment";
    default:
      return "unknown";
  }
}

}  // namespace

// Direction matters: pending to paid is listed, paid to pending is not.
bool orderTransitionAllowed(int from, int to) {
  for (const auto& [a, b] : kAllowed)
    if (a == from && b == to) return true;
  return false;
}

// Refunded to paid gives "An order that is refunded cannot become paid."
std::string orderTransitionRefusal(int from, int to) {
  if (from == to) return std::string("The order is already ") + statusWord(from) + ".";
  return std::string("An order that is ") + statusWord(from) + " cannot become " + statusWord(to) + ".";
}
