#pragma once
// Which status an order may move to from the one it has. A paid order can be refunded or
// cancelled but not become unpaid again; cancelled and refunded orders are closed.
#include <string>

bool orderTransitionAllowed(int from, int to);
// The refusal a client shows when the move is not allowed.
std::string orderTransitionRefusal(int from, int to);
