#pragma once
// The participants of one event: its buyers, one row per buyer aggregated over their orders
// of the event, with contacts, ticket and check-in counts and their latest checkout answers.
// The list and the spreadsheet export read the same rows through the same filter.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

struct ParticipantFilter {
  std::optional<std::string> search;  // name, e-mail or phone
  std::optional<bool> entered;        // yes: everyone admitted; no: the others; none: all
};

struct ParticipantCounts {
  std::int64_t total = 0;
  std::int64_t entered = 0;
};

struct CustomAnswer {
  std::int64_t fieldId = 0;
  std::string label;
  std::string value;
};

struct ParticipantRow {
  std::int64_t buyerId = 0;
  std::string participantKey;
  std::optional<std::string> name, email, phone, telegram;
  std::int64_t ordersCount = 0;
  std::int64_t ticketsCount = 0;      // every ticket of the buyer's orders
  std::int64_t ticketsTotal = 0;      // those that admit: paid and not cancelled
  std::int64_t ticketsCheckedIn = 0;  // of those, checked in
  std::optional<std::int64_t> lastOrderAt;
  std::vector<CustomAnswer> answers;

  bool entered() const { return ticketsTotal > 0 && ticketsCheckedIn >= ticketsTotal; }
};

struct QuestionColumn {
  std::int64_t id = 0;
  std::string label;
};

class ParticipantStore {
 public:
  ParticipantStore(Db& db, std::int64_t eventId) : m_db(db), m_event(eventId) {}

  // Counts over the search alone, so the entered / not entered choices can show theirs.
  ParticipantCounts counts(const std::optional<std::string>& search);
  // One page of rows and the counts, from one pass over the event's orders and tickets.
  std::pair<std::vector<ParticipantRow>, ParticipantCounts> page(const ParticipantFilter& filter, std::int64_t page,
                                                                 std::int64_t perPage);
  // Every matching row in list order, one at a time, so a large event is never held whole.
  void each(const ParticipantFilter& filter, const std::function<void(const ParticipantRow&)>& visit);
  // The event's checkout questions that have answers or are active, in display order.
  std::vector<QuestionColumn> questions();

 private:
  // counts, when given, is filled from the rows' window over every participant of the search.
  void query(const ParticipantFilter& filter, std::optional<std::int64_t> limit, std::int64_t offset,
             const std::function<void(ParticipantRow&)>& visit, ParticipantCounts* counts = nullptr);
  void loadAnswers(ParticipantRow& row, Stmt& answers);

  Db& m_db;
  std::int64_t m_event;
};

nlohmann::json participantJson(const ParticipantRow& row);
