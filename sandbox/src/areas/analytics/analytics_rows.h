#pragma once
// The rows an analytics answer reads: the period's paid orders, their tickets, the visits
// and the visit each order came from. Each table is read once, in the order of an index
// that holds every column needed, and the rows are joined here by sorting and merging.
// SQLite joins by nested loops: at 200,000 orders a join costs a b-tree lookup per order
// and per visit, several times per answer, where one pass over an index costs milliseconds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "areas/analytics/analytics_range.h"
#include "db/db.h"

// Texts that repeat across many rows (devices, tags, channels) kept once each and referred
// to by number.
class TextIds {
 public:
  static constexpr int kNull = -1;
  int id(std::string_view text);
  const std::string& text(int id) const { return m_texts[static_cast<std::size_t>(id)]; }
  std::size_t size() const { return m_texts.size(); }
  // Each id's place among all the texts in byte order, for comparing texts by id.
  std::vector<int> ranks() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> m_ids;
  std::vector<std::string> m_texts;
};

enum UtmTag { Source, Medium, Campaign, Content };

// Which columns of a visit an answer reads besides its id, event, visitor and step. The
// channel is judged from the tags, so kVisitDevice reads them too.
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

// The text ids of one column of a pass. A column such as a device or a UTM source holds a
// handful of values over a whole period: comparing with the few seen so far costs less than
// hashing every row's text.
class ColumnTexts {
 public:
  explicit ColumnTexts(TextIds& texts) : m_texts(texts) {}
  int id(std::string_view text);
  int idOrNull(const Stmt& row, int col) { return row.isNull(col) ? TextIds::kNull : id(row.textView(col)); }

 private:
  static constexpr std::size_t kFew = 12;
  TextIds& m_texts;
  std::vector<std::pair<std::string, int>> m_seen;
};

// The channel of a visit: the social networks by their source, paid traffic by its medium,
// untagged visits without a referrer as direct, anything else as other. Sources and media
// compare in ASCII lower case. Each text is judged once, when first met.
class Channels {
 public:
  explicit Channels(TextIds& texts);
  // The text id of the channel of a visit whose tags and referrer are read.
  int of(const VisitRow& v);

 private:
  enum Kind : signed char { kUnjudged = -1, kNone, kInstagram, kTelegram, kAds };
  Kind judge(int textId, bool asSource);
  TextIds& m_texts;
  std::vector<Kind> m_asSource, m_asMedium;
  int m_instagram, m_telegram, m_ads, m_direct, m_other, m_directReferrer;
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
// The same, the later half of the orders counted on a second connection of `pool` (see
// alongside) while `db` counts the earlier half: counting a period's tickets is one long
// pass over the tickets' order index, which two cores share.
std::vector<std::int64_t> ticketsPerOrder(DbPool* pool, Db& db, const std::vector<OrderRow>& orders);

// The id of the visit each order of `orders` (sorted by id) came from, in the same order (0
// without a recorded visit).
std::vector<std::int64_t> attributedVisitIds(Db& db, const std::vector<OrderRow>& orders);

// The visits of `visitIds` (as attributedVisitIds gives them), null where there is none.
// Visits not among `known` (recorded before the period, for one) are read one by one and
// kept in `extra`.
std::vector<const VisitRow*> attributedVisits(Db& db, const std::vector<std::int64_t>& visitIds,
                                              const std::vector<VisitRow>& known, unsigned fields,
                                              std::deque<VisitRow>& extra, TextIds& texts);

// Runs aside(connection) on a second connection of `pool`, on a thread of its own, while
// here() runs on the calling thread: an answer reads two tables at once on two cores. Each
// statement reads its own snapshot, as it does on one connection outside a transaction.
// Without a pool or a free connection in it, aside(db) and then here() run in turn, and the
// first exception ends the work. On two threads, an exception of either is rethrown once
// both have ended.
void alongside(DbPool* pool, Db& db, const std::function<void(Db&)>& aside, const std::function<void()>& here);

// Sorts `items` by key(item), an unsigned 64-bit number, keeping items of equal keys in
// their order: passes of 11 bits each, a pass skipped where every key has the same digit.
// A few linear passes cost less than a comparison sort's n log n steps over a few hundred
// thousand rows. 2,048 buckets per pass keep the places being written to few enough to stay
// in the processor's caches, which 65,536 buckets of 16-bit digits did not, and fit on the
// stack. Being stable, sorting by a second key and then by the first gives the order of the
// pair.
template <class T, class Key>
void radixSort(std::vector<T>& items, Key key) {
  if (items.size() < 2) return;
  constexpr int kBits = 11;
  constexpr std::uint64_t kMask = (1u << kBits) - 1;
  std::vector<T> moved;
  std::array<std::size_t, std::size_t{1} << kBits> starts;
  for (int shift = 0; shift < 64; shift += kBits) {
    auto digit = [&](const T& item) { return static_cast<std::size_t>((key(item) >> shift) & kMask); };
    starts.fill(0);
    for (const auto& item : items) ++starts[digit(item)];
    if (starts[digit(items.front())] == items.size()) continue;
    if (moved.empty()) moved.resize(items.size());
    std::size_t next = 0;
    for (auto& start : starts) next += std::exchange(start, next);
    for (auto& item : items) moved[starts[digit(item)]++] = std::move(item);
    items.swap(moved);
  }
}

// One row per visitor and event among `visits`: make(v) for the first visit of each pair,
// then merge(row, v) for each later one. Rows are found through an open-addressing hash table
// of their positions: one look per visit, where sorting the visits by visitor and event
// moved every row six or seven times. Rows keep the order their pairs are first met in.
// Pair has the members session and eventId.
template <class Pair, class Make, class Merge>
std::vector<Pair> perVisitorAndEvent(const std::vector<VisitRow>& visits, Make make, Merge merge) {
  std::vector<Pair> pairs;
  pairs.reserve(visits.size());
  std::size_t slots = 16;
  while (slots < visits.size() * 2) slots *= 2;
  constexpr std::uint32_t kEmpty = 0xffffffffu;
  std::vector<std::uint32_t> at(slots, kEmpty);
  for (const auto& v : visits) {
    // The session is a hash already; the event is mixed in with a large odd multiplier.
    auto slot = static_cast<std::size_t>((v.session ^ (static_cast<std::uint64_t>(v.eventId) * 0x9E3779B97F4A7C15ull)) &
                                         (slots - 1));
    while (at[slot] != kEmpty && (pairs[at[slot]].session != v.session || pairs[at[slot]].eventId != v.eventId))
      slot = (slot + 1) & (slots - 1);
    if (at[slot] == kEmpty) {
      at[slot] = static_cast<std::uint32_t>(pairs.size());
      pairs.push_back(make(v));
    } else {
      merge(pairs[at[slot]], v);
    }
  }
  return pairs;
}

// How many distinct values `values` holds (it is sorted in the process).
std::size_t countDistinct(std::vector<std::uint64_t>& values);
