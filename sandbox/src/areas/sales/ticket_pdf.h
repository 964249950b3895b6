#pragma once
// One ticket as a printable PDF page: the event, the buyer, the ticket and its code as text
// and as a QR code the door scanner reads.
#include <string>
#include <vector>

struct TicketPdfContent {
  std::string eventName;
  std::string when;   // the booked date as the buyer reads it; may be empty
  std::string place;  // may be empty
  std::string buyerName;
  std::string ticketName;
  std::string orderNumber;
  std::string code;  // what the QR code holds
};

// The PDF file's bytes, one page per ticket. Throws std::runtime_error when a QR code or a
// page cannot be made.
std::string renderTicketPdf(const std::vector<TicketPdfContent>& tickets);
