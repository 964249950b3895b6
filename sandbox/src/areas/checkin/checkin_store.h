#pragma once
// Door check-in for one organizer: judging a scanned code, admitting a ticket, reverting
// an admission, the scan log, the scanner's event list, the counters, and applying a batch
// of check-ins made offline. Every lookup is bound to the organizer, so another
// organizer's tickets read as unknown codes.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

struct ScanOutcome {
  std::string result;  // success, already_checked_in, wrong_event, refunded, not_found
  std::string message;
  nlohmann::json data;                        // the scan details without their counters, or null for an unknown code
  std::optional<std::int64_t> ticketEventId;  // whose counters complete the details
};

struct SyncItem {
  std::string clientNonce;
  std::string ticketCode;
  std::optional<std::int64_t> scannedAt;  // nullopt: unreadable, the arrival time is used
};

class CheckinStore {
 public:
  CheckinStore(Db& db, std::int64_t organizerId, std::int64_t now) : m_db(db), m_org(organizerId), m_now(now) {}

  // Judges the code, admits the ticket when it is valid, and logs the attempt. The counters
  // (stats) are left to the caller: they read every ticket of the event, which need not
  // happen while the admission holds the write lock.
  ScanOutcome scan(const std::string& code, std::optional<std::int64_t> expectedEventId);
  // Withdraws an admission so the ticket can be scanned again; 404 unless it is a standing
  // admission of the organizer's.
  void revert(std::int64_t checkinId);
  // Scans newest first. A scan whose admission was withdrawn since reads as "reverted".
  nlohmann::json history(std::optional<std::int64_t> eventId, std::int64_t limit);
  // Events with a date still to come, nearest first.
  nlohmann::json scannerEvents();
  nlohmann::json stats(std::int64_t eventId, std::optional<std::int64_t> calendarId = std::nullopt);
  // Applies the items in order. An item whose nonce was seen before gets its first answer
  // again and changes nothing. The caller keeps batches to kMaxSyncBatchItems and adds the
  // counters, as for scan().
  nlohmann::json sync(std::int64_t eventId, const std::vector<SyncItem>& items);
  // The event's date with this id, when it has one.
  bool isEventDate(std::int64_t eventId, std::int64_t dateId);

 private:
  struct Ticket;
  std::optional<Ticket> findTicket(const std::string& code);
  static std::pair<std::string, std::string> judge(const std::optional<Ticket>& ticket,
                                                   std::optional<std::int64_t> expectedEventId);
  std::int64_t admit(std::int64_t ticketId, std::int64_t at, const char* source);
  // checkinId: the check-in this scan created, for a scan that admitted its ticket.
  void log(std::optional<std::int64_t> eventId, std::optional<std::int64_t> ticketId, const std::string& code,
           const std::string& result, const char* source, std::int64_t at,
           std::optional<std::int64_t> checkinId = std::nullopt);
  nlohmann::json details(const Ticket& ticket, std::optional<std::int64_t> expectedEventId);

  // A statement prepared on first use and reused after: a sync batch runs the same few
  // statements for each of its items.
  Stmt& statement(std::optional<Stmt>& slot, const char* sql);

  Db& m_db;
  std::int64_t m_org;
  std::int64_t m_now;
  std::optional<Stmt> m_findTicket, m_admit, m_log;
};

// The lookup of a ticket by its code (parameters: code, organizer id). Codes match whatever
// their letter case, through the index tickets_code_nocase.
extern const char* const kTicketByCodeSql;

// A category name stored as a language map shows its English entry, else its first one.
std::string categoryDisplayName(const std::string& stored);
