#pragma once
// One organizer's support tickets and their conversations with the staff.
//
// The sandbox has no staff: a new ticket gets a canned first reply once a set delay has
// passed. Nothing runs in the background; the reply is written by the next call that looks
// at the organizer's tickets after it fell due (deliverDueReplies), dated when it was due.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "db/db.h"

inline constexpr std::size_t kMaxTicketSubject = 255;
inline constexpr std::size_t kMaxTicketMessage = 20000;
inline constexpr const char* kStaffSender = "staff";
extern const char* const kCannedFirstReply;

class SupportStore {
 public:
  SupportStore(Db& db, std::int64_t organizerId, std::int64_t now) : m_db(db), m_organizerId(organizerId), m_now(now) {}

  void deliverDueReplies();
  // Tickets with at least one staff message the organizer has not read.
  std::int64_t unreadCount();
  std::pair<nlohmann::json, std::int64_t> list(const std::string& status, std::int64_t page, std::int64_t perPage);
  // The thread; opening it marks the staff's messages read.
  nlohmann::json open(const std::string& uuid);
  // An open ticket whose first message is `body`; answers its uuid.
  std::string create(const std::string& subject, const std::string& body, std::int64_t firstReplyDelay);
  // Appends the organizer's message; a closed ticket opens again. Answers whether it did.
  bool addMessage(const std::string& uuid, const std::string& body);
  void close(const std::string& uuid);

 private:
  struct Ticket {
    std::int64_t id;
    std::string status;
  };
  Ticket require(const std::string& uuid);
  Db& m_db;
  std::int64_t m_organizerId;
  std::int64_t m_now;
};
