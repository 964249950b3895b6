#pragma once
// The signed-in organizer's orders: the filtered list, the detail the order screen reads,
// status changes, and what a ticket PDF or ticket e-mail is made of. Every statement is
// bound to the organizer, so another organizer's order reads as not found.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "areas/sales/ticket_pdf.h"
#include "db/db.h"

struct OrderListQuery {
  std::int64_t page = 1;
  std::int64_t perPage = 20;
  std::vector<int> statuses;  // empty: any status
  std::optional<std::string> search;
  std::optional<std::string> eventUuid;
  std::optional<std::int64_t> createdFrom;   // inclusive, unix seconds
  std::optional<std::int64_t> createdUntil;  // exclusive, unix seconds
  std::optional<std::string> paymentMethod;
};

struct OrderListPage {
  nlohmann::json rows = nlohmann::json::array();
  std::int64_t total = 0;
};

// One order item's tickets, ready to be printed or mailed.
struct TicketBundle {
  std::vector<TicketPdfContent> tickets;
  std::string recipient;  // the buyer's e-mail; empty when the order has none
  std::string fileName;
};

class OrderStore {
 public:
  OrderStore(Db& db, std::int64_t organizerId, std::int64_t now) : m_db(db), m_org(organizerId), m_now(now) {}

  OrderListPage list(const OrderListQuery& q);
  nlohmann::json statuses();
  nlohmann::json paymentMethods();
  bool paymentMethodExists(const std::string& value);
  bool eventExists(const std::string& uuid);

  // The order's row id; 404 when the organizer has no order with this signature.
  std::int64_t requireOrder(const std::string& signature);
  // linkBase: the absolute API base the direct PDF links start with.
  nlohmann::json detail(std::int64_t orderId, const std::string& linkBase);
  // Moves the order and its tickets; 422 for a move the service does not allow.
  void changeStatus(std::int64_t orderId, int statusId);
  // The tickets of one order item; 404 when the item is not the order's, 422 while they are
  // not valid (the order unpaid, cancelled or refunded).
  TicketBundle ticketBundle(std::int64_t orderId, std::int64_t itemId);
  void queueEmail(std::int64_t orderId, std::int64_t itemId, const std::string& recipient, const std::string& subject,
                  const std::string& body, const std::string& attachmentName, const std::string& attachment);

 private:
  Db& m_db;
  std::int64_t m_org;
  std::int64_t m_now;
};

// The key of a direct ticket PDF link: whoever holds the link may fetch that one PDF.
std::string ticketLinkKey(Db& db, const std::string& signature, std::int64_t itemId);
