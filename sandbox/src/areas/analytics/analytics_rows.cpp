#include "areas/analytics/analytics_rows.h"

#include <algorithm>
#include <exception>
#include <future>
#include <span>

#include "core/business_constants.h"

namespace {

// The select list of a visit with the asked fields; the columns are all in
// page_visits_by_time, so a pass reads the index alone.
std::string visitSelect(unsigned fields) {
  std::string sql = "SELECT v.id, v.event_id, v.session_id, v.furthest_step";
  if (fields & (kVisitTags | kVisitDevice))
    sql += ", v.utm_source, v.utm_medium, v.utm_campaign, v.utm_content, v.referrer_kind";
  if (fields & kVisitDevice) sql += ", v.device";
  return sql + " FROM page_visits v";
}

// Reads visits row by row, with the text ids of each column looked up among that column's
// own few values.
class VisitReader {
 public:
  VisitReader(unsigned fields, TextIds& texts)
      : m_fields(fields),
        m_tags{ColumnTexts(texts), ColumnTexts(texts), ColumnTexts(texts), ColumnTexts(texts)},
        m_referrer(texts),
        m_device(texts),
        m_channels(texts) {}

  VisitRow read(const Stmt& s) {
    VisitRow v;
    v.id = s.integer(0);
    v.eventId = s.integer(1);
    v.session = std::hash<std::string_view>{}(s.textView(2));
    v.step = static_cast<int>(s.integer(3));
    if (!(m_fields & (kVisitTags | kVisitDevice))) return v;
    for (std::size_t t = 0; t < v.tags.size(); ++t) v.tags[t] = m_tags[t].idOrNull(s, 4 + static_cast<int>(t));
    v.referrer = m_referrer.id(s.textView(8));
    if (m_fields & kVisitDevice) {
      v.device = m_device.id(s.textView(9));
      v.channel = m_channels.of(v);
    }
    return v;
  }

 private:
  unsigned m_fields;
  std::array<ColumnTexts, 4> m_tags;
  ColumnTexts m_referrer, m_device;
  Channels m_channels;
};

std::string asciiLower(std::string_view text) {
  std::string lower(text);
  for (auto& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Room for every row of `table` (a name written here, never one from outside) that a period
// can hold, found without passing over the period. Growing a vector of a few hundred
// thousand rows step by step copies it over and over and touches fresh memory each time;
// counting the period's rows first cost a whole extra pass over the index. The largest id
// bounds the row count, and room reserved but never written is never touched, so a generous
// bound costs address space only. Past kMost the vector grows as needed.
std::size_t rowCapacity(Db& db, const char* table) {
  constexpr std::int64_t kMost = std::int64_t{1} << 21;
  Stmt last(db, std::string("SELECT max(id) FROM ") + table);
  const auto bound = last.step() ? last.optInteger(0).value_or(0) : 0;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(bound, 0, kMost));
}

// Whether reading a whole id range costs more than looking each order up: a lookup costs
// about as much as passing over a dozen index entries.
bool sparse(std::span<const OrderRow> orders) {
  const auto range = orders.back().id - orders.front().id + 1;
  return static_cast<double>(range) > static_cast<double>(orders.size()) * 12.0;
}

// Calls found(position in orders, row) for each row of `range` (ordered by its first column,
// an order id) whose order is in `orders` (sorted by id).
void mergeByOrder(std::span<const OrderRow> orders, Stmt& range,
                  const std::function<void(std::size_t, const Stmt&)>& found) {
  std::size_t i = 0;
  while (i < orders.size() && range.step()) {
    const auto id = range.integer(0);
    while (i < orders.size() && orders[i].id < id) ++i;
    if (i < orders.size() && orders[i].id == id) found(i, range);
  }
}

// The visits of a period by id. A period's ids mostly lie close together: then a table
// indexed by id, whose lookups cost one memory access each, where a search of the sorted
// ids costs some eighteen scattered ones per order. Spread ids fall back to that search.
class KnownVisits {
 public:
  explicit KnownVisits(const std::vector<VisitRow>& visits) {
    if (visits.empty()) return;
    const auto [low, high] = std::minmax_element(visits.begin(), visits.end(),
                                                 [](const VisitRow& a, const VisitRow& b) { return a.id < b.id; });
    m_first = low->id;
    const auto span = static_cast<std::uint64_t>(high->id) - static_cast<std::uint64_t>(low->id) + 1;
    if (span <= visits.size() * 4) {
      m_dense.assign(static_cast<std::size_t>(span), nullptr);
      for (const auto& v : visits) m_dense[static_cast<std::size_t>(v.id - m_first)] = &v;
      return;
    }
    m_sorted.reserve(visits.size());
    for (const auto& v : visits) m_sorted.emplace_back(v.id, &v);
    radixSort(m_sorted, [](const auto& entry) { return static_cast<std::uint64_t>(entry.first); });
  }

  const VisitRow* find(std::int64_t id) const {
    if (!m_dense.empty()) {
      if (id < m_first) return nullptr;
      const auto at = static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(m_first);
      return at < m_dense.size() ? m_dense[static_cast<std::size_t>(at)] : nullptr;
    }
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), id,
                               [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
    return it != m_sorted.end() && it->first == id ? it->second : nullptr;
  }

 private:
  std::int64_t m_first = 0;
  std::vector<const VisitRow*> m_dense;
  std::vector<std::pair<std::int64_t, const VisitRow*>> m_sorted;
};

}  // namespace

int ColumnTexts::id(std::string_view text) {
  for (const auto& [seen, id] : m_seen)
    if (seen == text) return id;
  const int id = m_texts.id(text);
  if (m_seen.size() < kFew) m_seen.emplace_back(text, id);
  return id;
}

Channels::Channels(TextIds& texts)
    : m_texts(texts),
      m_instagram(texts.id("instagram")),
      m_telegram(texts.id("telegram")),
      m_ads(texts.id("ads")),
      m_direct(texts.id("direct")),
      m_other(texts.id("other")),
      m_directReferrer(m_direct) {}

Channels::Kind Channels::judge(int textId, bool asSource) {
  auto& kinds = asSource ? m_asSource : m_asMedium;
  const auto at = static_cast<std::size_t>(textId);
  if (kinds.size() <= at) kinds.resize(at + 1, kUnjudged);
  if (kinds[at] != kUnjudged) return kinds[at];
  const auto lower = asciiLower(m_texts.text(textId));
  // A pattern match stops at a NUL character, as SQL's LIKE does; equality does not.
  const std::string_view matched(lower.c_str());
  Kind kind = kNone;
  if (asSource) {
    if (matched.find("instagram") != std::string_view::npos || lower == "ig")
      kind = kInstagram;
    else if (matched.find("telegram") != std::string_view::npos || lower == "tg")
      kind = kTelegram;
  } else {
    for (const char* paid : {"cpc", "ppc", "paid", "ads", "paid_social", "display"})
      if (lower == paid) kind = kAds;
  }
  return kinds[at] = kind;
}

int Channels::of(const VisitRow& v) {
  if (const int source = v.tags[Source]; source != TextIds::kNull) {
    const auto kind = judge(source, true);
    if (kind == kInstagram) return m_instagram;
    if (kind == kTelegram) return m_telegram;
  }
  if (const int medium = v.tags[Medium]; medium != TextIds::kNull && judge(medium, false) == kAds) return m_ads;
  return !v.tagged() && v.referrer == m_directReferrer ? m_direct : m_other;
}

int TextIds::id(std::string_view text) {
  if (auto it = m_ids.find(text); it != m_ids.end()) return it->second;
  const int next = static_cast<int>(m_texts.size());
  m_texts.emplace_back(text);
  m_ids.emplace(m_texts.back(), next);
  return next;
}

std::vector<int> TextIds::ranks() const {
  std::vector<int> order(m_texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return text(a) < text(b); });
  std::vector<int> rank(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) rank[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  return rank;
}

std::vector<VisitRow> periodVisits(Db& db, std::int64_t org, const AnalyticsPeriod& p, bool narrowToEvent,
                                   unsigned fields, TextIds& texts) {
  const bool byEvent = narrowToEvent && p.eventId;
  const std::string where =
      " INDEXED BY page_visits_by_time WHERE v.organizer_id = ?1 AND v.visited_at >= ?2 AND v.visited_at < ?3" +
      std::string(byEvent ? " AND v.event_id = ?4" : "");
  Stmt s(db, visitSelect(fields) + where);
  s.with(org, p.from(), p.until());
  if (byEvent) s.bind(4, *p.eventId);
  VisitReader reader(fields, texts);
  std::vector<VisitRow> visits;
  visits.reserve(rowCapacity(db, "page_visits"));
  while (s.step()) visits.push_back(reader.read(s));
  return visits;
}

std::vector<OrderRow> paidOrders(Db& db, std::int64_t org, const AnalyticsPeriod& p, bool narrowToEvent) {
  const bool byEvent = narrowToEvent && p.eventId;
  Stmt s(db, std::string("SELECT o.id, o.created_at, o.event_id, o.amount_total FROM orders o"
                         " INDEXED BY orders_status_by_time WHERE o.organizer_id = ?1 AND o.status_id = " SQL_ORDER_PAID
                         " AND o.created_at >= ?2 AND o.created_at < ?3") +
                 (byEvent ? " AND o.event_id = ?4" : ""));
  s.with(org, p.from(), p.until());
  if (byEvent) s.bind(4, *p.eventId);
  std::vector<OrderRow> orders;
  // As with the visits: room for every order there is, touched only as far as it is used.
  orders.reserve(rowCapacity(db, "orders"));
  while (s.step()) orders.push_back({s.integer(0), s.integer(1), s.integer(2), s.real(3)});
  // Ids mostly grow with time: the index order is often the id order already.
  auto byId = [](const OrderRow& a, const OrderRow& b) { return a.id < b.id; };
  if (!std::is_sorted(orders.begin(), orders.end(), byId))
    radixSort(orders, [](const OrderRow& o) { return static_cast<std::uint64_t>(o.id); });
  return orders;
}

namespace {

// The number of tickets of each order of `orders` (sorted by id) into `counts`.
void countTickets(Db& db, std::span<const OrderRow> orders, std::span<std::int64_t> counts) {
  if (orders.empty()) return;
  if (sparse(orders)) {
    Stmt one(db, "SELECT count(*) FROM tickets WHERE order_id = ?1");
    for (std::size_t i = 0; i < orders.size(); ++i) {
      one.reset();
      one.with(orders[i].id);
      if (one.step()) counts[i] = one.integer(0);
    }
    return;
  }
  Stmt range(db,
             "SELECT order_id, count(*) FROM tickets WHERE order_id BETWEEN ?1 AND ?2"
             " GROUP BY order_id ORDER BY order_id");
  range.with(orders.front().id, orders.back().id);
  mergeByOrder(orders, range, [&](std::size_t i, const Stmt& row) { counts[i] = row.integer(1); });
}

}  // namespace

std::vector<std::int64_t> ticketsPerOrder(Db& db, const std::vector<OrderRow>& orders) {
  std::vector<std::int64_t> counts(orders.size(), 0);
  countTickets(db, orders, counts);
  return counts;
}

std::vector<std::int64_t> ticketsPerOrder(DbPool* pool, Db& db, const std::vector<OrderRow>& orders) {
  std::vector<std::int64_t> counts(orders.size(), 0);
  const std::span<const OrderRow> all(orders);
  const std::span<std::int64_t> into(counts);
  const auto half = orders.size() / 2;
  alongside(
      pool, db, [&](Db& second) { countTickets(second, all.subspan(half), into.subspan(half)); },
      [&] { countTickets(db, all.first(half), into.first(half)); });
  return counts;
}

std::vector<std::int64_t> attributedVisitIds(Db& db, const std::vector<OrderRow>& orders) {
  std::vector<std::int64_t> visitIds(orders.size(), 0);
  if (orders.empty()) return visitIds;
  if (sparse(orders)) {
    Stmt one(db, "SELECT visit_id FROM order_attribution WHERE order_id = ?1");
    for (std::size_t i = 0; i < orders.size(); ++i) {
      one.reset();
      one.with(orders[i].id);
      if (one.step()) visitIds[i] = one.integer(0);
    }
  } else {
    Stmt range(db,
               "SELECT order_id, visit_id FROM order_attribution WHERE order_id BETWEEN ?1 AND ?2"
               " ORDER BY order_id");
    range.with(orders.front().id, orders.back().id);
    mergeByOrder(orders, range, [&](std::size_t i, const Stmt& row) { visitIds[i] = row.integer(1); });
  }
  return visitIds;
}

std::vector<const VisitRow*> attributedVisits(Db& db, const std::vector<std::int64_t>& visitIds,
                                              const std::vector<VisitRow>& known, unsigned fields,
                                              std::deque<VisitRow>& extra, TextIds& texts) {
  std::vector<const VisitRow*> result(visitIds.size(), nullptr);
  if (visitIds.empty()) return result;

  const KnownVisits byId(known);
  Stmt one(db, visitSelect(fields) + " WHERE v.id = ?1");
  VisitReader reader(fields, texts);
  for (std::size_t i = 0; i < visitIds.size(); ++i) {
    if (!visitIds[i]) continue;
    if (const VisitRow* v = byId.find(visitIds[i])) {
      result[i] = v;
      continue;
    }
    one.reset();
    one.with(visitIds[i]);
    if (!one.step()) continue;
    extra.push_back(reader.read(one));
    result[i] = &extra.back();
  }
  return result;
}

std::size_t countDistinct(std::vector<std::uint64_t>& values) {
  radixSort(values, [](std::uint64_t v) { return v; });
  return static_cast<std::size_t>(std::unique(values.begin(), values.end()) - values.begin());
}

void alongside(DbPool* pool, Db& db, const std::function<void(Db&)>& aside, const std::function<void()>& here) {
  auto second = pool ? pool->tryLease() : std::nullopt;
  if (!second) {
    aside(db);
    here();
    return;
  }
  auto other = std::async(std::launch::async, [&aside, &second] { aside(**second); });
  std::exception_ptr failed;
  try {
    here();
  } catch (...) {
    failed = std::current_exception();
  }
  other.get();  // rethrows what aside threw
  if (failed) std::rethrow_exception(failed);
}
