/*
 * Computes four analytics answers for one organizer and period (sales, popular events, UTM tags,
 * conversion) by loading rows and doing the grouping, distinct counting and ranking in memory.
 * Each answer first takes the paid orders from paidOrders, which sorts them by id; ticketsPerOrder
 * and attributedVisits depend on that order and return vectors that run parallel to it, so
 * position i means the same order in each. Visits come from periodVisits with just the columns an
 * answer asks for. Repeated texts are held as numbers from a TextIds local to the answer, so such
 * a number has meaning only with that object. Sums stay unrounded until they are put into the
 * JSON.
 */
#include "analytics_reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "areas/analytics/analytics_range.h"
#include "core/business_constants.h"
#include "db/db.h"

namespace analytics_reference {

// Texts that repeat across many rows (devices, tags, channels) kept once each and referred
// to by number.
class TextIds {
 public:
  // Real ids are positions in m_texts and so start at 0; -1 can't collide with one. It must not be
  // passed to text(), which indexes without a check.
  static constexpr int kNull = -1;
  int id(std::string_view text);
  int idOrNull(const Stmt& row, int col) { return row.isNull(col) ? kNull : id(row.textView(col)); }
  // The reference points into a vector, so a later id() call that adds a text can invalidate it.
  // Copy the string if new texts may still be added.
  const std::string& text(int id) const { return m_texts[static_cast<std::size_t>(id)]; }

 private:
  // The is_transparent marker, together with std::equal_to<>, lets m_ids be searched with a
  // string_view, so looking up a known text builds no temporary string.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> m_ids;
  std::vector<std::string> m_texts;
};

// The values double as positions in VisitRow::tags, in the grouping arrays of utm() and in its
// column names, and they follow the order in which visitSelect lists the tag columns. Reordering
// one means reordering them all.
enum UtmTag { Source, Medium, Campaign, Content };

// Which columns of a visit an answer reads besides its id, event, visitor and step.
enum VisitFields : unsigned { kVisitCore = 0, kVisitTags = 1, kVisitDevice = 2 };

// Fields outside the requested VisitFields keep their defaults, so a reader has to ask for the
// group it uses; a kNull device may just mean that kVisitDevice wasn't requested.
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
  // True when at least one of the four tags is set; the referrer doesn't count. It needs a row
  // read with kVisitTags, since without them every tag is kNull and the answer is false.
  bool tagged() const {
    for (int t : tags)
      if (t != TextIds::kNull) return true;
    return false;
  }
};

// paidOrders fills this by position, so the order of the fields has to match its select list.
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

namespace {

// The channel of a visit: the social networks by their source, paid traffic by its medium,
// untagged visits without a referrer as direct, anything else as other.
#define SQL_TAGGED(v)                                                                                     \
  "(" v ".utm_source IS NOT NULL OR " v ".utm_medium IS NOT NULL OR " v ".utm_campaign IS NOT NULL OR " v \
  ".utm_content IS NOT NULL)"
// The first matching branch wins, so a visit from Instagram with medium 'cpc' is 'instagram', not
// 'ads'. A NULL source or medium makes its comparison NULL, which CASE treats as no match, and the
// visit falls through to the later branches. The argument is pasted between string literals, so it
// has to be a literal itself.
#define SQL_CHANNEL(v)                                                                 \
  "CASE WHEN lower(" v ".utm_source) LIKE '%instagram%' OR lower(" v                   \
  ".utm_source) = 'ig' THEN 'instagram'"                                               \
  " WHEN lower(" v ".utm_source) LIKE '%telegram%' OR lower(" v                        \
  ".utm_source) = 'tg' THEN 'telegram'"                                                \
  " WHEN lower(" v                                                                     \
  ".utm_medium) IN ('cpc', 'ppc', 'paid', 'ads', 'paid_social', 'display') THEN 'ads'" \
  " WHEN NOT " SQL_TAGGED(v) " AND " v ".referrer_kind = 'direct' THEN 'direct' ELSE 'other' END"

// The select list of a visit with the asked fields; the columns are all in
// page_visits_by_time, so a pass reads the index alone.
std::string visitSelect(unsigned fields) {
  // The first four columns are fixed; the optional groups follow, tags before device. readVisit
  // counts columns in this same order, so both must change together and be called with the same
  // fields.
  std::string sql = "SELECT v.id, v.event_id, v.session_id, v.furthest_step";
  if (fields & kVisitTags) sql += ", v.utm_source, v.utm_medium, v.utm_campaign, v.utm_content, v.referrer_kind";
  if (fields & kVisitDevice) sql += ", v.device, " SQL_CHANNEL("v");
  return sql + " FROM page_visits v";
}

VisitRow readVisit(const Stmt& s, unsigned fields, TextIds& texts) {
  VisitRow v;
  v.id = s.integer(0);
  v.eventId = s.integer(1);
  // The hash serves for comparing visitors within one run; std::hash promises no equal values
  // between runs, so it is not something to store.
  v.session = std::hash<std::string_view>{}(s.textView(2));
  v.step = static_cast<int>(s.integer(3));
  // The position moves on only for groups that were selected. With kVisitDevice alone the device
  // is column 4 and the channel 5; with the tags as well they move to 9 and 10.
  int col = 4;
  if (fields & kVisitTags) {
    // Tags may be NULL and then stay kNull, which is what tagged() tests. The referrer, device and
    // channel below are read without a null test.
    for (auto& tag : v.tags) tag = texts.idOrNull(s, col++);
    v.referrer = texts.id(s.textView(col++));
  }
  if (fields & kVisitDevice) {
    v.device = texts.id(s.textView(col++));
    v.channel = texts.id(s.textView(col++));
  }
  return v;
}

// Whether reading a whole id range costs more than looking each order up: a lookup costs
// about as much as passing over a dozen index entries.
bool sparse(const std::vector<OrderRow>& orders) {
  // Needs a non-empty list sorted by id, as it takes the first and last as the bounds. Ten orders
  // with ids 1 to 200 span 200, above 10 * 12, so they are looked up singly; with ids 1 to 100 the
  // range is read instead.
  const auto range = orders.back().id - orders.front().id + 1;
  return static_cast<double>(range) > static_cast<double>(orders.size()) * 12.0;
}

// Calls found(position in orders, row) for each row of `range` (ordered by its first column,
// an order id) whose order is in `orders` (sorted by id).
void mergeByOrder(const std::vector<OrderRow>& orders, Stmt& range,
                  const std::function<void(std::size_t, const Stmt&)>& found) {
  // Both sides ascend, so one forward walk is enough. For orders 5, 8, 9 and rows 5, 6, 9, row 5
  // calls found(0), row 6 moves i on to order 8 without a match, and row 9 calls found(2). Order 8
  // gets no call, so callers must fill in a default beforehand.
  std::size_t i = 0;
  while (i < orders.size() && range.step()) {
    const auto id = range.integer(0);
    while (i < orders.size() && orders[i].id < id) ++i;
    // The position isn't advanced after a match, so several rows of one order are all reported.
    // Rows of orders outside the list, such as unpaid ones within the id range, are passed over.
    if (i < orders.size() && orders[i].id == id) found(i, range);
  }
}

}  // namespace

int TextIds::id(std::string_view text) {
  if (auto it = m_ids.find(text); it != m_ids.end()) return it->second;
  // The next id is the size before the text is added, which keeps ids dense and equal to the
  // position in m_texts. Nothing is ever removed, so an id stays valid for the life of the object.
  // Both containers hold their own copy, so the caller's view may expire afterwards.
  const int next = static_cast<int>(m_texts.size());
  m_texts.emplace_back(text);
  m_ids.emplace(m_texts.back(), next);
  return next;
}

std::vector<VisitRow> periodVisits(Db& db, std::int64_t org, const AnalyticsPeriod& p, bool narrowToEvent,
                                   unsigned fields, TextIds& texts) {
  // Asking to narrow has no effect when the period names no event. The same flag decides whether
  // the SQL contains ?4 and whether it is bound, and the two must agree.
  const bool byEvent = narrowToEvent && p.eventId;
  const std::string where =
      " INDEXED BY page_visits_by_time WHERE v.organizer_id = ?1 AND v.visited_at >= ?2 AND v.visited_at < ?3" +
      std::string(byEvent ? " AND v.event_id = ?4" : "");
  // Counted first: growing a vector of a few hundred thousand rows step by step copies it
  // over and over, which costs more than this pass over the index.
  Stmt count(db, "SELECT count(*) FROM page_visits v" + where);
  // Both statements share one condition and get the same bindings, so the count fits the rows to
  // come. The period is half open: a visit at exactly p.until() belongs to the next one.
  Stmt s(db, visitSelect(fields) + where);
  for (Stmt* stmt : {&count, &s}) {
    stmt->with(org, p.from(), p.until());
    if (byEvent) stmt->bind(4, *p.eventId);
  }
  count.step();
  std::vector<VisitRow> visits;
  // The count only sizes the buffer; the loop below still takes whatever rows the query yields. No
  // order is asked for, so callers must not rely on one.
  visits.reserve(static_cast<std::size_t>(count.integer(0)));
  while (s.step()) visits.push_back(readVisit(s, fields, texts));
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
  while (s.step()) orders.push_back({s.integer(0), s.integer(1), s.integer(2), s.real(3)});
  // The query sets no order, and everything that takes these orders needs them by id: sparse()
  // reads the bounds from the two ends and mergeByOrder walks them upwards.
  std::sort(orders.begin(), orders.end(), [](const OrderRow& a, const OrderRow& b) { return a.id < b.id; });
  return orders;
}

std::vector<std::int64_t> ticketsPerOrder(Db& db, const std::vector<OrderRow>& orders) {
  // Orders without tickets keep this 0, because the grouped query returns no row for them.
  std::vector<std::int64_t> counts(orders.size(), 0);
  // Must come before sparse(), which reads the first and last order.
  if (orders.empty()) return counts;
  // Both branches give the same counts and differ only in cost: one lookup per order when the ids
  // are scattered, one grouped pass over the id range when they are dense.
  if (sparse(orders)) {
    Stmt one(db, "SELECT count(*) FROM tickets WHERE order_id = ?1");
    for (std::size_t i = 0; i < orders.size(); ++i) {
      // The statement is prepared once and run again for each order, so it has to be reset before
      // new values are bound.
      one.reset();
      one.with(orders[i].id);
      if (one.step()) counts[i] = one.integer(0);
    }
    return counts;
  }
  Stmt range(db,
             "SELECT order_id, count(*) FROM tickets WHERE order_id BETWEEN ?1 AND ?2"
             " GROUP BY order_id ORDER BY order_id");
  range.with(orders.front().id, orders.back().id);
  mergeByOrder(orders, range, [&](std::size_t i, const Stmt& row) { counts[i] = row.integer(1); });
  return counts;
}

// The result points into `known` and `extra`, so both must outlive it, and `known` must not grow
// or be reordered meanwhile. `fields` and `texts` should be the ones `known` was read with, or the
// ids of the two sets can't be compared.
std::vector<const VisitRow*> attributedVisits(Db& db, const std::vector<OrderRow>& orders,
                                              const std::vector<VisitRow>& known, unsigned fields,
                                              std::deque<VisitRow>& extra, TextIds& texts) {
  std::vector<const VisitRow*> result(orders.size(), nullptr);
  if (orders.empty()) return result;

  // 0 stands for an order without a recorded visit, and is also what a missing attribution row
  // leaves behind.
  std::vector<std::int64_t> visitIds(orders.size(), 0);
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

  // Sorts pointers rather than the visits themselves, which leaves `known` untouched and allows a
  // binary search for each order.
  std::vector<std::pair<std::int64_t, const VisitRow*>> byId;
  byId.reserve(known.size());
  for (const auto& v : known) byId.emplace_back(v.id, &v);
  std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Looks a visit up by id alone, without the organizer, period or event conditions, so an order
  // can be traced to a visit outside the period.
  Stmt one(db, visitSelect(fields) + " WHERE v.id = ?1");
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (!visitIds[i]) continue;
    auto it = std::lower_bound(byId.begin(), byId.end(), visitIds[i],
                               [](const auto& entry, std::int64_t id) { return entry.first < id; });
    if (it != byId.end() && it->first == visitIds[i]) {
      result[i] = it->second;
      continue;
    }
    one.reset();
    one.with(visitIds[i]);
    // An attribution may name a visit that has no row; the order then keeps its null pointer, like
    // one without a visit.
    if (!one.step()) continue;
    // A deque's push_back leaves references to its elements valid, so pointers handed out earlier
    // still hold; a vector could move them. Two orders from the same outside visit each get their
    // own copy, so compare visits by their fields and not by address.
    extra.push_back(readVisit(one, fields, texts));
    result[i] = &extra.back();
  }
  return result;
}

// std::unique leaves unspecified values behind the distinct ones and the vector isn't shortened,
// so its contents should not be used after this call.
std::size_t countDistinct(std::vector<std::uint64_t>& values) {
  std::sort(values.begin(), values.end());
  return static_cast<std::size_t>(std::unique(values.begin(), values.end()) - values.begin());
}

namespace {

using nlohmann::json;

// Rounds to two decimals, with halves going away from zero as std::round does.
double cents(double amount) { return std::round(amount * 100.0) / 100.0; }
// The share in percent with two decimals: 1 of 3 is 3333.33 before rounding, then 3333, then
// 33.33. A whole of zero gives 0 instead of a division by zero.
double percent(double part, double whole) { return whole > 0 ? std::round(part / whole * 10000.0) / 100.0 : 0.0; }

constexpr const char* kNone = "—";

// For statements that number their parameters as organizer, from, until and, only if the period
// names an event, ?4. The SQL must include ?4 under that same condition.
void bindPeriod(Stmt& s, std::int64_t org, const AnalyticsPeriod& p) {
  s.with(org, p.from(), p.until());
  if (p.eventId) s.bind(4, *p.eventId);
}

json meta(const AnalyticsPeriod& p, const std::string& currency) {
  return {{"currency_code", currency}, {"start_date", p.startDate}, {"end_date", p.endDate}};
}

// A best value of zero means that no event scored, so the card becomes null and not a nameless
// zero.
json orNull(double value, const std::string& name) {
  return value > 0 ? json{{"value", value}, {"name", name}} : json(nullptr);
}

// The organizer's events by id: name, and whether it is on sale (published, not archived).
struct EventInfo {
  std::string uuid, name;
  bool live = false;
  std::optional<std::int64_t> capacity;  // known only when every date has one
};
std::map<std::int64_t, EventInfo> organizerEvents(Db& db, std::int64_t org) {
  // count(d.capacity) skips NULLs, so it equals count(*) only if every date has a capacity. Dates
  // of 100 and 50 give 150; 100 and NULL give no capacity, and neither does an event without
  // dates.
  Stmt s(db,
         "SELECT e.id, e.uuid, e.name, e.is_published = 1 AND e.archived_at IS NULL,"
         " (SELECT CASE WHEN count(*) > 0 AND count(d.capacity) = count(*) THEN sum(d.capacity) END"
         "  FROM event_dates d WHERE d.event_id = e.id)"
         " FROM events e WHERE e.organizer_id = ?1");
  s.with(org);
  std::map<std::int64_t, EventInfo> events;
  while (s.step()) events[s.integer(0)] = {s.text(1), s.text(2), s.integer(3) != 0, s.optInteger(4)};
  return events;
}

}  // namespace

json AnalyticsStore::sales(const AnalyticsPeriod& p) {
  const auto orders = paidOrders(m_db, m_org, p, true);
  const auto tickets = ticketsPerOrder(m_db, orders);
  std::map<std::int64_t, std::pair<double, std::int64_t>> byDay;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    // Orders start at p.from(), so the day number is never negative. An order 90000 seconds after
    // the start falls on day 1, the second day. Days without orders get no entry and are absent
    // from the series.
    auto& day = byDay[(orders[i].createdAt - p.from()) / 86400];
    day.first += orders[i].amount;
    day.second += tickets[i];
  }
  json days = json::array();
  double total = 0;
  for (const auto& [day, sold] : byDay) {
    // Adds the unrounded sums, so the total can differ by a cent from the listed days: two days of
    // 10.004 read 10.00 each, yet total 20.01.
    total += sold.first;
    days.push_back({{"date", formatCalendarDate(p.firstDay + day)},
                    {"revenue", cents(sold.first)},
                    {"tickets_sold", sold.second}});
  }
  return {
      {"kpis", {{"total_revenue", cents(total)}}}, {"series", {{"sales_by_day", days}}}, {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::popular(const AnalyticsPeriod& p, PopularSort sort) {
  // Neither the orders nor the visits are narrowed, so all the organizer's events are ranked even
  // when the period names one.
  const auto orders = paidOrders(m_db, m_org, p, false);
  const auto tickets = ticketsPerOrder(m_db, orders);
  struct Figures {
    double revenue = 0;
    std::int64_t tickets = 0, viewers = 0;
    bool sold = false;
  };
  std::unordered_map<std::int64_t, Figures> byEvent;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    auto& f = byEvent[orders[i].eventId];
    f.sold = true;
    f.revenue += orders[i].amount;
    f.tickets += tickets[i];
  }
  TextIds texts;
  std::vector<std::pair<std::int64_t, std::uint64_t>> seen;  // event, visitor
  for (const auto& v : periodVisits(m_db, m_org, p, false, kVisitCore, texts)) seen.emplace_back(v.eventId, v.session);
  // Sorting puts repeated visits of one visitor to one event side by side for unique to drop.
  // Three visits by A and one by B to the same event leave two pairs, hence two viewers.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  for (const auto& [eventId, _] : seen) ++byEvent[eventId].viewers;

  struct Row {
    std::int64_t id;
    const EventInfo* event;
    const Figures* figures;
  };
  // Shared zeros for events without orders or visits, so rows can always point at figures. The
  // other pointers lead into byEvent and events, which have to stay unchanged while the rows are
  // in use.
  static const Figures none;
  const auto events = organizerEvents(m_db, m_org);
  std::vector<Row> rows;
  for (const auto& [id, event] : events) {
    auto it = byEvent.find(id);
    const Figures* f = it == byEvent.end() ? &none : &it->second;
    // Every event with sales or views in the period, and the ones on sale without either.
    if (f->sold || f->viewers > 0 || event.live) rows.push_back({id, &event, f});
  }
  // The chosen figure comes first, then a second one, then the name and finally the id. As ids are
  // unique, no two rows compare equal and the order is the same on each run.
  auto viewers = [](const Row& r) { return r.figures->viewers; };
  std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const auto& fa = *a.figures;
    const auto& fb = *b.figures;
    switch (sort) {
      case PopularSort::Tickets:
        if (fa.tickets != fb.tickets) return fa.tickets > fb.tickets;
        if (fa.revenue != fb.revenue) return fa.revenue > fb.revenue;
        break;
      case PopularSort::Revenue:
        if (fa.revenue != fb.revenue) return fa.revenue > fb.revenue;
        if (fa.tickets != fb.tickets) return fa.tickets > fb.tickets;
        break;
      case PopularSort::Views:
        if (viewers(a) != viewers(b)) return viewers(a) > viewers(b);
        if (fa.tickets != fb.tickets) return fa.tickets > fb.tickets;
        break;
    }
    return a.event->name != b.event->name ? a.event->name < b.event->name : a.id < b.id;
  });

  json list = json::array();
  struct Best {
    double value = 0;
    std::string name;
    void offer(double v, const std::string& n) {
      // Strictly greater, so on a tie the event listed first keeps the card, and the requested
      // sort thus settles ties. Starting from 0 means a zero is never taken.
      if (v > value) value = v, name = n;
    }
  } byTickets, byRevenue, byViews, byVelocity;
  for (const auto& row : rows) {
    const auto& name = row.event->name;
    const auto revenue = cents(row.figures->revenue);
    const auto sold = row.figures->tickets;
    // The share has one decimal: 37 sold of 120 is 308.33 per mille, rounded to 308 and shown as
    // 30.8. It is null if the capacity is unknown or zero.
    const auto capacity = row.event->capacity;
    // Fill is the period's sold tickets against the capacity of the event's dates.
    json fill = capacity && *capacity > 0
                    ? json(std::round(static_cast<double>(sold) * 1000.0 / static_cast<double>(*capacity)) / 10.0)
                    : json(nullptr);
    list.push_back({{"event_uuid", row.event->uuid},
                    {"event_id", row.id},
                    {"name", name},
                    {"revenue", revenue},
                    {"tickets_sold", sold},
                    {"pct_of_capacity", fill},
                    {"uniq_viewers", viewers(row)}});
    byTickets.offer(static_cast<double>(sold), name);
    byRevenue.offer(revenue, name);
    byViews.offer(static_cast<double>(viewers(row)), name);
    // Tickets per day of the period with two decimals, so 45 tickets over 30 days give 1.5. One
    // ticket over 365 days rounds to 0 and can't win the card.
    byVelocity.offer(std::round(static_cast<double>(sold) * 100.0 / static_cast<double>(p.days)) / 100.0, name);
  }
  return {{"events", list},
          {"top_cards",
           {{"top_by_tickets", orNull(byTickets.value, byTickets.name)},
            {"top_by_revenue", orNull(byRevenue.value, byRevenue.name)},
            {"top_by_views", orNull(byViews.value, byViews.name)},
            {"top_by_velocity", orNull(byVelocity.value, byVelocity.name)}}},
          {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::utm(const AnalyticsPeriod& p, UtmGrouping grouping) {
  TextIds texts;
  const auto visits = periodVisits(m_db, m_org, p, true, kVisitTags, texts);
  const auto orders = paidOrders(m_db, m_org, p, true);
  std::deque<VisitRow> earlier;
  // Takes the same TextIds as the visits, so tags from before the period get ids comparable with
  // those of the period.
  const auto origins = attributedVisits(m_db, orders, visits, kVisitTags, earlier, texts);
  // A missing tag reads "—", and groups with a tag of that very text.
  const int none = texts.id(kNone);
  auto tag = [&](const VisitRow& v, UtmTag t) { return v.tags[t] == TextIds::kNull ? none : v.tags[t]; };

  // The tags a grouping splits by; the others still name their value when the whole group
  // shares one.
  const std::array<bool, 4> grouped = [&]() -> std::array<bool, 4> {
    switch (grouping) {
      case UtmGrouping::Source:
        return {true, false, false, false};
      case UtmGrouping::SourceMedium:
        return {true, true, false, false};
      case UtmGrouping::Campaign:
        return {false, false, true, false};
      case UtmGrouping::Content:
        return {false, false, false, true};
    }
    return {true, false, false, false};
  }();
  using Key = std::array<int, 4>;  // text ids of the grouped tags, 0 elsewhere
  auto groupKey = [&](const VisitRow& v) {
    // Positions not grouped by stay 0. That can also be a real text id, but the same positions are
    // 0 in all keys of one answer, so they never split a group.
    Key key{};
    for (std::size_t t = 0; t < 4; ++t)
      if (grouped[t]) key[t] = tag(v, static_cast<UtmTag>(t));
    return key;
  };

  std::vector<std::uint64_t> visitors;
  visitors.reserve(visits.size());
  std::int64_t taggedVisits = 0;
  std::map<int, std::int64_t> bySource;
  // Both lie below kNull and below the real ids, so a single test for >= 0 later tells a shared
  // tag from these two states.
  constexpr int kUnset = -2, kMixed = -3;
  struct Group {
    std::int64_t views = 0;
    std::array<int, 4> value{kUnset, kUnset, kUnset, kUnset};  // the one tag its visits share
  };
  std::map<Key, Group> groups;
  std::map<int, std::vector<std::uint64_t>> untagged;  // visitors by referrer kind
  for (const auto& v : visits) {
    visitors.push_back(v.session);
    // Counts untagged visits too; they appear among the sources under the dash label.
    ++bySource[tag(v, Source)];
    if (!v.tagged()) {
      untagged[v.referrer].push_back(v.session);
      continue;
    }
    ++taggedVisits;
    auto& g = groups[groupKey(v)];
    ++g.views;
    for (std::size_t t = 0; t < 4; ++t) {
      if (v.tags[t] == TextIds::kNull || g.value[t] == kMixed) continue;
      // The first tag seen is kept while later ones agree, and one that differs marks the position
      // as mixed for good. Visits lacking the tag are skipped: "a", missing, "a" still reads "a",
      // while "a", "b" ends as mixed and shows the dash.
      g.value[t] = g.value[t] == kUnset || g.value[t] == v.tags[t] ? v.tags[t] : kMixed;
    }
  }

  std::int64_t taggedSales = 0;
  double taggedRevenue = 0;
  std::map<int, double> byCampaign;
  std::map<Key, std::pair<std::int64_t, double>> sold;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const VisitRow* v = origins[i];
    // Orders without a visit, or from an untagged one, stay out of the tagged totals, the
    // campaigns and the rows.
    if (!v || !v->tagged()) continue;
    ++taggedSales;
    taggedRevenue += orders[i].amount;
    byCampaign[tag(*v, Campaign)] += orders[i].amount;
    auto& s = sold[groupKey(*v)];
    ++s.first;
    s.second += orders[i].amount;
  }

  // Largest first; equal ones by their label.
  auto ranked = [&](const auto& byId) {
    using Value = typename std::decay_t<decltype(byId)>::mapped_type;
    std::vector<std::pair<std::string, Value>> list;
    // Turns ids into labels before sorting, since ids follow the order of first appearance and
    // would give ties an arbitrary order.
    for (const auto& [id, value] : byId) list.emplace_back(texts.text(id), value);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return list;
  };

  // The five largest sources by visits, the rest in one remainder bucket.
  json sources = json::array();
  std::int64_t other = 0;
  for (const auto& [label, count] : ranked(bySource)) {
    if (sources.size() < 5)
      sources.push_back({{"label", label}, {"value", count}});
    else
      other += count;
  }
  // Left out when nothing remains, so five or fewer sources yield no remainder entry.
  if (other > 0) sources.push_back({{"label", "__other"}, {"value", other}});

  json campaigns = json::array();
  for (const auto& [label, revenue] : ranked(byCampaign))
    campaigns.push_back({{"label", label}, {"revenue", cents(revenue)}});

  static constexpr std::array<const char*, 4> kColumns = {"source", "medium", "campaign", "content"};
  // Rows start in the order of their labels, then go by revenue and views.
  std::vector<std::pair<std::vector<std::string>, json>> labelled;
  // Rows come from the period's visits. A key found only through orders of earlier visits has no
  // row here, though its sales are in the tagged totals.
  for (const auto& [key, g] : groups) {
    json row;
    std::vector<std::string> labels;
    for (std::size_t t = 0; t < 4; ++t) {
      if (grouped[t]) {
        labels.push_back(texts.text(key[t]));
        row[kColumns[t]] = labels.back();
      } else {
        row[kColumns[t]] = g.value[t] >= 0 ? texts.text(g.value[t]) : std::string(kNone);
      }
    }
    auto it = sold.find(key);
    const auto orderCount = it == sold.end() ? 0 : it->second.first;
    row["revenue"] = cents(it == sold.end() ? 0.0 : it->second.second);
    row["views"] = g.views;
    row["orders"] = orderCount;
    row["conversion_rate"] = percent(static_cast<double>(orderCount), static_cast<double>(g.views));
    labelled.emplace_back(std::move(labels), std::move(row));
  }
  std::sort(labelled.begin(), labelled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  json rows = json::array();
  for (auto& [_, row] : labelled) rows.push_back(std::move(row));
  // Stability matters here: rows equal in both revenue and views keep the label order of the sort
  // before.
  std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return a["revenue"].get<double>() != b["revenue"].get<double>()
               ? a["revenue"].get<double>() > b["revenue"].get<double>()
               : a["views"].get<std::int64_t>() > b["views"].get<std::int64_t>();
  });
  // Cut after sorting, so the rows dropped are the last in rank; the totals were summed separately
  // and still include them.
  if (rows.size() > 100) rows.erase(rows.begin() + 100, rows.end());

  // All three buckets are set up with zero, so each is present even if no visit falls into it.
  json unattributed = {{"direct", {{"sessions", 0}}}, {"no_utm", {{"sessions", 0}}}, {"unknown", {{"sessions", 0}}}};
  for (auto& [referrer, seen] : untagged) {
    const auto& kind = texts.text(referrer);
    auto bucket = kind == "direct" ? "direct" : kind == "internal" ? "no_utm" : "unknown";
    unattributed[bucket]["sessions"] = countDistinct(seen);
  }

  const auto visitCount = static_cast<std::int64_t>(visits.size());
  return {
      {"flags", {{"has_traffic", visitCount > 0}, {"has_utm_labels", taggedVisits > 0}, {"utm_filter_active", false}}},
      {"kpis",
       {{"total_visits", visitCount},
        {"unique_visitors", countDistinct(visitors)},
        {"tagged_sales_count", taggedSales},
        {"tagged_revenue", cents(taggedRevenue)}}},
      {"charts", {{"sources_distribution", sources}, {"campaign_revenue", campaigns}}},
      {"rows", rows},
      {"unattributed", unattributed},
      {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::conversion(const AnalyticsPeriod& p) {
  TextIds texts;
  const auto visits = periodVisits(m_db, m_org, p, true, kVisitDevice, texts);
  const auto paid = paidOrders(m_db, m_org, p, true);
  std::deque<VisitRow> earlier;
  const auto origins = attributedVisits(m_db, paid, visits, kVisitDevice, earlier, texts);

  // One visitor looking at one event counts once, at the furthest step any of their visits
  // reached, with the greatest device and channel name among those visits.
  struct Pair {
    std::uint64_t session;
    std::int64_t eventId;
    int step, device, channel;
  };
  std::vector<Pair> pairs;
  pairs.reserve(visits.size());
  for (const auto& v : visits) pairs.push_back({v.session, v.eventId, v.step, v.device, v.channel});
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return a.session != b.session ? a.session < b.session : a.eventId < b.eventId;
  });
  // Compares the texts and not the ids, which only reflect the order of first appearance.
  auto greater = [&](int a, int b) { return texts.text(a) < texts.text(b) ? b : a; };
  // Merges in place: `kept` is the next slot to write and never passes i, so no unread pair is
  // overwritten. A at steps 1 and 3 and B at step 2 on one event become A at 3 and B at 2, with
  // kept at 2. It relies on the sort above having put equal pairs together.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (kept > 0 && pairs[kept - 1].session == pairs[i].session && pairs[kept - 1].eventId == pairs[i].eventId) {
      auto& pair = pairs[kept - 1];
      pair.step = std::max(pair.step, pairs[i].step);
      pair.device = greater(pair.device, pairs[i].device);
      pair.channel = greater(pair.channel, pairs[i].channel);
    } else {
      pairs[kept++] = pairs[i];
    }
  }
  pairs.resize(kept);
  std::array<std::int64_t, 4> reached{};  // pairs at step >= 1, 2, 3, 4
  // A pair counts for its furthest step and all those before it: step 3 adds one to the first
  // three slots. The steps must not exceed 4, the size of the array.
  for (const auto& pair : pairs)
    for (int s = 1; s <= pair.step; ++s) ++reached[static_cast<std::size_t>(s - 1)];

  // Every order of the period, paid or not, by payment method: one pass over the index.
  std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>> byMethod;  // orders, paid
  std::int64_t created = 0, paidCount = 0;
  {
    // An order without a payment method is counted under 'other', together with those that carry
    // that very text.
    Stmt orders(m_db, std::string("SELECT coalesce(o.payment_method, 'other'), o.status_id = " SQL_ORDER_PAID
                                  " FROM orders o INDEXED BY orders_by_time_with_payment"
                                  " WHERE o.organizer_id = ?1 AND o.created_at >= ?2 AND o.created_at < ?3") +
                          (p.eventId ? " AND o.event_id = ?4" : ""));
    bindPeriod(orders, m_org, p);
    while (orders.step()) {
      auto method = orders.textView(0);
      // std::less<> allows the search by string_view, so a string is built only for a method not
      // met before.
      auto it = byMethod.find(method);
      if (it == byMethod.end())
        it = byMethod.emplace(std::string(method), std::pair<std::int64_t, std::int64_t>{}).first;
      const bool isPaid = orders.integer(1) != 0;
      ++it->second.first, ++created;
      if (isPaid) ++it->second.second, ++paidCount;
    }
  }

  static constexpr std::array<const char*, 6> kSteps = {"page_open",     "buy_click",     "select_session",
                                                        "select_ticket", "order_created", "paid"};
  // The first four figures are visitor and event pairs, the last two are orders.
  std::array<std::int64_t, 6> counts = {reached[0], reached[1], reached[2], reached[3], created, paidCount};
  // A step can never be reached by fewer visitors than the step after it: where the record
  // says so (an order placed without a recorded visit), the step is raised and marked as an
  // estimate.
  std::array<bool, 6> inferred{};
  // Runs from the end so that a raise carries on to earlier steps. With 10, 6, 3, 2 pairs, 4
  // orders and 3 paid, the fourth step becomes 4, then the third does too, giving 10, 6, 4, 4, 4,
  // 3 with those two marked.
  for (int i = 4; i >= 0; --i)
    if (counts[i] < counts[i + 1]) counts[i] = counts[i + 1], inferred[i] = true;
  json funnel = json::array();
  // A period with neither visits nor orders gives an empty funnel, not six steps at zero.
  const bool anyStep = std::any_of(counts.begin(), counts.end(), [](auto c) { return c > 0; });
  for (std::size_t i = 0; anyStep && i < kSteps.size(); ++i) {
    // There is no drop for the first step or after an empty one. Since the counts no longer rise
    // from step to step, the drop can't be negative: from 10 to 6 it is 40.
    json drop = i == 0 || counts[i - 1] == 0
                    ? json(nullptr)
                    : json(percent(static_cast<double>(counts[i - 1] - counts[i]), static_cast<double>(counts[i - 1])));
    funnel.push_back({{"key", kSteps[i]},
                      {"count", counts[i]},
                      {"inferred", inferred[i]},
                      {"drop_from_prev_pct", drop},
                      {"step_index", i + 1}});
  }

  // Taken from the recorded pairs, not the raised counts, so the rates in the kpis can pass 100: 3
  // paid orders against 2 recorded checkouts give 150.
  const auto viewPairs = reached[0], checkout = reached[3];

  // Pairs and checkouts per device or channel of the pair, and purchases: distinct visitors
  // whose visit, by its own device or channel, led to a paid order.
  auto segment = [&](int Pair::*ofPair, int VisitRow::*ofVisit, const char* name) {
    std::vector<std::pair<int, std::uint64_t>> buyers;
    for (const VisitRow* v : origins)
      if (v) buyers.emplace_back(v->*ofVisit, v->session);
    std::sort(buyers.begin(), buyers.end());
    // A visitor with two paid orders through one device counts once there; with two devices, once
    // under each.
    buyers.erase(std::unique(buyers.begin(), buyers.end()), buyers.end());
    std::map<int, std::int64_t> bought;
    for (const auto& [key, _] : buyers) ++bought[key];
    std::map<int, std::pair<std::int64_t, std::int64_t>> seen;
    for (const auto& pair : pairs) {
      auto& s = seen[pair.*ofPair];
      ++s.first;
      if (pair.step >= 4) ++s.second;
    }
    std::vector<std::pair<std::string, std::pair<std::int64_t, std::int64_t>>> ranked;
    // The list is built from the period's pairs, so a device or channel known only from an earlier
    // visit's purchase gets no entry.
    for (const auto& [id, figures] : seen) ranked.emplace_back(texts.text(id), figures);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
      return a.second.first != b.second.first ? a.second.first > b.second.first : a.first < b.first;
    });
    json list = json::array();
    for (const auto& [key, figures] : ranked) {
      // The label came from this same TextIds, so this finds its existing id and adds nothing.
      const int id = texts.id(key);
      list.push_back({{name, key},
                      {"page_views_pairs", figures.first},
                      {"checkout_started", figures.second},
                      {"ch_purchase_sessions", bought.count(id) ? bought[id] : 0}});
    }
    return list;
  };

  // Most orders first; equal ones by their method.
  std::vector<std::pair<std::string, std::pair<std::int64_t, std::int64_t>>> methods(byMethod.begin(), byMethod.end());
  // The list was copied from a map in key order, and the stable sort keeps that order among
  // methods with equally many orders.
  std::stable_sort(methods.begin(), methods.end(),
                   [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
  static const std::map<std::string, std::string> kPaymentLabels = {
      {"card", "Card"}, {"bank_transfer", "Bank transfer"}, {"cash", "Cash"}, {"other", "Other"}};
  json payments = json::array();
  for (const auto& [key, figures] : methods) {
    // Methods without a known label get null, and the key remains to identify them.
    auto label = kPaymentLabels.count(key) ? json(kPaymentLabels.at(key)) : json(nullptr);
    payments.push_back(
        {{"key", key},
         {"label", label},
         {"orders", figures.first},
         {"paid", figures.second},
         {"conversion_pct", percent(static_cast<double>(figures.second), static_cast<double>(figures.first))}});
  }

  std::unordered_map<std::int64_t, std::pair<std::int64_t, std::int64_t>> perEvent;  // pairs, paid orders
  for (const auto& pair : pairs) ++perEvent[pair.eventId].first;
  // An event with paid orders but no visits still gets an entry, with zero pairs, and its rate
  // then reads 0.
  for (const auto& o : paid) ++perEvent[o.eventId].second;
  struct EventRow {
    std::int64_t id;
    const std::string* name;
    std::int64_t viewed, paid;
  };
  const auto events = organizerEvents(m_db, m_org);
  std::vector<EventRow> eventRows;
  for (const auto& [id, event] : events)
    if (auto it = perEvent.find(id); it != perEvent.end())
      eventRows.push_back({id, &event.name, it->second.first, it->second.second});
  // Events equal in all three respects stay in id order, as the rows were taken from a map keyed
  // by id and the sort is stable.
  std::stable_sort(eventRows.begin(), eventRows.end(), [](const EventRow& a, const EventRow& b) {
    if (a.paid != b.paid) return a.paid > b.paid;
    if (a.viewed != b.viewed) return a.viewed > b.viewed;
    return *a.name < *b.name;
  });
  json byEvent = json::array();
  for (const auto& e : eventRows)
    byEvent.push_back(
        {{"event_id", e.id},
         {"name", *e.name},
         {"page_views_pairs", e.viewed},
         {"orders_paid", e.paid},
         {"conversion_view_to_paid_pct", percent(static_cast<double>(e.paid), static_cast<double>(e.viewed))}});

  return {
      {"kpis",
       {{"event_page_view_pairs", viewPairs},
        {"orders_paid", paidCount},
        {"conversion_view_to_paid_pct", percent(static_cast<double>(paidCount), static_cast<double>(viewPairs))},
        {"conversion_checkout_to_paid_pct", percent(static_cast<double>(paidCount), static_cast<double>(checkout))}}},
      {"funnel", funnel},
      {"by_device", segment(&Pair::device, &VisitRow::device, "device")},
      {"by_traffic_channel", segment(&Pair::channel, &VisitRow::channel, "channel")},
      {"by_payment_method", payments},
      {"by_event", byEvent},
      {"meta", meta(p, m_currency)}};
}

}  // namespace analytics_reference
