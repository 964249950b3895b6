#pragma once
// What the check-in tests share: the demo meetup's door codes (sandbox/DEMO.md lists them),
// a fixture with calls for scans, counters and sync items, and a small event built ticket by
// ticket for exact figures.
#include <map>
#include <optional>
#include <string>

#include "test_support.h"

// The Tech Meetup's door tickets, by the state the demo gives them.
inline const std::string kPaid[] = {"ZTESWBMASWKT5Z5", "ZTN7F5P1KB34ET6", "ZT07X43WB81Q1ND", "ZTKR58WCJHTRAC2",
                                    "ZTYSMRDWR71ZB9C"};
inline const std::string kPaidUsed = "ZTNWVMJP0CHJH58";
inline const std::string kRefunded = "ZTZ5A1TE95NBE0F";
inline const std::string kPending = "ZT384VXMJBTJKFB";
inline const std::string kNoOrder = "ZTYV8N8TRTQQM31";
inline const std::string kNoOrderUsed = "ZTDKSSKFPMJK2F1";
inline const std::string kCancelled = "ZTDDNQ75P6H1ZEC";
inline const std::string kAwaitingTransfer = "ZTQB01GRBMC9TD3";
inline const std::string kFestivalPaid = "ZTA1T9K0747FFKE";  // a valid ticket of the Summer Sound Festival

class CheckinTest : public ServiceTest {
 protected:
  std::string meetup() { return uuidOf("Tech Meetup Belgrade"); }
  std::string uuidOf(const std::string& name) {
    auto r = call("GET", "/events?per_page=100", "", demoToken());
    for (const auto& e : r.body["data"])
      if (e["name"] == name) return e["uuid"];
    ADD_FAILURE() << "no event " << name;
    return {};
  }
  Response scan(const std::string& code, const std::string& event = "", const std::string& token = "") {
    json body{{"qrcode", code}};
    if (!event.empty()) body["event_uuid"] = event;
    return callJson("POST", "/tickets/scan", body, token.empty() ? demoToken() : token);
  }
  Response sync(const std::string& event, const json& checkins) {
    return callJson("POST", "/events/" + event + "/checkin/sync", json{{"checkins", checkins}}, demoToken());
  }
  json stats(const std::string& event) {
    return call("GET", "/events/" + event + "/checkin/stats", "", demoToken()).body["data"];
  }
  json history(const std::string& query = "?limit=200") {
    return call("GET", "/tickets/scan/history" + query, "", demoToken()).body["data"]["history"];
  }
  static json item(const std::string& nonce, const std::string& code,
                   const std::string& at = "2025-06-15T14:00:00.120Z") {
    return {{"client_nonce", nonce}, {"ticket_code", code}, {"scanned_at", at}};
  }
};

// A new event of the demo organizer whose tickets a test adds one by one, each in the state
// it names, so counters can be checked against exact figures.
class TicketBench {
 public:
  TicketBench(Db& db, const std::string& eventUuid) : m_db(db) {
    Stmt e(db, "SELECT id, organizer_id FROM events WHERE uuid = ?");
    e.with(eventUuid).step();
    m_event = e.integer(0);
    m_org = e.integer(1);
  }
  // orderStatus 0: issued without an order. checkedInAt: an admission standing since then.
  std::int64_t add(const std::string& code, int orderStatus, bool cancelled,
                   std::optional<std::int64_t> checkedInAt = std::nullopt) {
    std::optional<std::int64_t> orderId;
    if (orderStatus != 0) {
      Stmt o(m_db,
             "INSERT INTO orders (organizer_id, event_id, signature, number, status_id, created_at)"
             " VALUES (?, ?, ?, ?, ?, ?)");
      o.with(m_org, m_event, "sig-" + code, "N-" + code, orderStatus, kTestStart - 86400).run();
      orderId = m_db.lastInsertId();
    }
    Stmt t(
        m_db,
        "INSERT INTO tickets (event_id, order_id, code, price, is_cancelled, created_at) VALUES (?, ?, ?, 10, ?, ?)");
    t.with(m_event, orderId, code, cancelled, kTestStart - 86400).run();
    auto ticketId = m_db.lastInsertId();
    if (checkedInAt) {
      Stmt c(m_db, "INSERT INTO checkins (ticket_id, checked_in_at) VALUES (?, ?)");
      c.with(ticketId, *checkedInAt).run();
    }
    return ticketId;
  }

 private:
  Db& m_db;
  std::int64_t m_event = 0, m_org = 0;
};
