#pragma once
// The rows an analytics answer reads: the period's paid orders, their tickets, the visits
// and the visit each order came from. Each table is read once, in the order of an index
// that holds every column needed, and the rows are joined here by sorting and merging.
// SQLite joins by nested loops: at 200,000 orders a join costs a b-tree lookup per order
// and per visit, several times per answer, where one pass over an index costs milliseconds.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "areas/analytics/analytics_range.h"
#include "db/db.h"

// Texts that repeat across many rows (devices, tags, channels) kept once each and referred
// to by number.
class TextIds {
 public:
  static constexpr int kNull = -1;
  int id(std::string_view text);
  int idOrNull(const Stmt& row, int col) { return row.isNull(col) ? kNull : id(row.textView(col)); }
  const std::string& text(int id) const { return m_texts[static_cast<std::size_t>(id)]; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> m_ids;
  std::vector<std::string> m_texts;
};

enum UtmTag { Source, Medium, Campaign, Content };

// Which columns of a visit an answer reads besides its id, event, visitor and step.
enum VisitFields : unsigned { kVisitCore = 0, kVisitTags = 1, kVisitDevice = 2 };

struct VisitRow {
  std::int64_t id = 0;
  std::int64_t eventId = 0;
  // The visitor: a 64-bit hash of the session id. Visitors are only ever counted, and two
  // of a year's sessions share a hash with odds below one in a billion.
  std::uint64_t session = 0;
  int step = 1;
  std::array<int, 4> tags{TextIds::kNull, TextIds::kNull, TextIds::kNull, TextIds::kNull};  // kVisitTags
  int referrer = TextIds::kNull;                                                            // kVisitTags
  int device = TextIds::kNull, channel = TextIds::kNull;                                    // kVisitDevice
  bool tagged() const {
    for (int t : tags)
      if (t != TextIds::kNull) return true;
    return false;
  }
};

struct OrderRow {
  std::int64_t id = 0;
  std::int64_t createdAt = 0;
  std::int64_t eventId = 0;
  double amount = 0;
};

// The period's visits; with narrowToEvent, only those of the period's event (if it names one).
std::vector<VisitRow> periodVisits(Db& db, std::int64_t org, const AnalyticsPeriod& p, bool narrowToEvent,
                                   unsigned fields, TextIds& texts);

// The period's paid orders, by id; with narrowToEvent, only those of the period's event.
std::vector<OrderRow> paidOrders(Db& db, std::int64_t org, const AnalyticsPeriod& p, bool narrowToEvent);

// The number of tickets of each order of `orders` (sorted by id), in the same order.
std::vector<std::int64_t> ticketsPerOrder(Db& db, const std::vector<OrderRow>& orders);

// The visit each order of `orders` (sorted by id) came from, in the same order (null without
// a recorded visit). Visits not among `known` (recorded before the period, for one) are read
// one by one and kept in `extra`.
std::vector<const VisitRow*> attributedVisits(Db& db, const std::vector<OrderRow>& orders,
                                              const std::vector<VisitRow>& known, unsigned fields,
                                              std::deque<VisitRow>& extra, TextIds& texts);

// How many distinct values `values` holds (it is sorted in the process).
std::size_t countDistinct(std::vector<std::uint64_t>& values);
