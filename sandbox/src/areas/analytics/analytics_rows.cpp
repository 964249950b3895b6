#include "areas/analytics/analytics_rows.h"

#include <algorithm>

#include "core/business_constants.h"

namespace {

// The channel of a visit: the social networks by their source, paid traffic by its medium,
// untagged visits without a referrer as direct, anything else as other.
#define SQL_TAGGED(v)                                                                                     \
  "(" v ".utm_source IS NOT NULL OR " v ".utm_medium IS NOT NULL OR " v ".utm_campaign IS NOT NULL OR " v \
  ".utm_content IS NOT NULL)"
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
  std::string sql = "SELECT v.id, v.event_id, v.session_id, v.furthest_step";
  if (fields & kVisitTags) sql += ", v.utm_source, v.utm_medium, v.utm_campaign, v.utm_content, v.referrer_kind";
  if (fields & kVisitDevice) sql += ", v.device, " SQL_CHANNEL("v");
  return sql + " FROM page_visits v";
}

VisitRow readVisit(const Stmt& s, unsigned fields, TextIds& texts) {
  VisitRow v;
  v.id = s.integer(0);
  v.eventId = s.integer(1);
  v.session = std::hash<std::string_view>{}(s.textView(2));
  v.step = static_cast<int>(s.integer(3));
  int col = 4;
  if (fields & kVisitTags) {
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
  const auto range = orders.back().id - orders.front().id + 1;
  return static_cast<double>(range) > static_cast<double>(orders.size()) * 12.0;
}

// Calls found(position in orders, row) for each row of `range` (ordered by its first column,
// an order id) whose order is in `orders` (sorted by id).
void mergeByOrder(const std::vector<OrderRow>& orders, Stmt& range,
                  const std::function<void(std::size_t, const Stmt&)>& found) {
  std::size_t i = 0;
  while (i < orders.size() && range.step()) {
    const auto id = range.integer(0);
    while (i < orders.size() && orders[i].id < id) ++i;
    if (i < orders.size() && orders[i].id == id) found(i, range);
  }
}

}  // namespace

int TextIds::id(std::string_view text) {
  if (auto it = m_ids.find(text); it != m_ids.end()) return it->second;
  const int next = static_cast<int>(m_texts.size());
  m_texts.emplace_back(text);
  m_ids.emplace(m_texts.back(), next);
  return next;
}

std::vector<VisitRow> periodVisits(Db& db, std::int64_t org, const AnalyticsPeriod& p, bool narrowToEvent,
                                   unsigned fields, TextIds& texts) {
  const bool byEvent = narrowToEvent && p.eventId;
  const std::string where =
      " INDEXED BY page_visits_by_time WHERE v.organizer_id = ?1 AND v.visited_at >= ?2 AND v.visited_at < ?3" +
      std::string(byEvent ? " AND v.event_id = ?4" : "");
  // Counted first: growing a vector of a few hundred thousand rows step by step copies it
  // over and over, which costs more than this pass over the index.
  Stmt count(db, "SELECT count(*) FROM page_visits v" + where);
  Stmt s(db, visitSelect(fields) + where);
  for (Stmt* stmt : {&count, &s}) {
    stmt->with(org, p.from(), p.until());
    if (byEvent) stmt->bind(4, *p.eventId);
  }
  count.step();
  std::vector<VisitRow> visits;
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
  std::sort(orders.begin(), orders.end(), [](const OrderRow& a, const OrderRow& b) { return a.id < b.id; });
  return orders;
}

std::vector<std::int64_t> ticketsPerOrder(Db& db, const std::vector<OrderRow>& orders) {
  std::vector<std::int64_t> counts(orders.size(), 0);
  if (orders.empty()) return counts;
  if (sparse(orders)) {
    Stmt one(db, "SELECT count(*) FROM tickets WHERE order_id = ?1");
    for (std::size_t i = 0; i < orders.size(); ++i) {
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

std::vector<const VisitRow*> attributedVisits(Db& db, const std::vector<OrderRow>& orders,
                                              const std::vector<VisitRow>& known, unsigned fields,
                                              std::deque<VisitRow>& extra, TextIds& texts) {
  std::vector<const VisitRow*> result(orders.size(), nullptr);
  if (orders.empty()) return result;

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

  std::vector<std::pair<std::int64_t, const VisitRow*>> byId;
  byId.reserve(known.size());
  for (const auto& v : known) byId.emplace_back(v.id, &v);
  std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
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
    if (!one.step()) continue;
    extra.push_back(readVisit(one, fields, texts));
    result[i] = &extra.back();
  }
  return result;
}

std::size_t countDistinct(std::vector<std::uint64_t>& values) {
  std::sort(values.begin(), values.end());
  return static_cast<std::size_t>(std::unique(values.begin(), values.end()) - values.begin());
}
