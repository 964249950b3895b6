#include "areas/analytics/analytics_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/business_constants.h"

namespace {

using nlohmann::json;

double cents(double amount) { return std::round(amount * 100.0) / 100.0; }
double percent(double part, double whole) { return whole > 0 ? std::round(part / whole * 10000.0) / 100.0 : 0.0; }

// The tickets an order holds, counted where they live.
#define SQL_ORDER_TICKETS "(SELECT count(*) FROM tickets t WHERE t.order_id = o.id)"
// A visit that came by a link with any UTM tag.
#define SQL_TAGGED(v)                                                                                     \
  "(" v ".utm_source IS NOT NULL OR " v ".utm_medium IS NOT NULL OR " v ".utm_campaign IS NOT NULL OR " v \
  ".utm_content IS NOT NULL)"
// The channel of a visit: the social networks by their source, paid traffic by its medium,
// untagged visits without a referrer as direct, anything else as other.
#define SQL_CHANNEL(v)                                                                 \
  "CASE WHEN lower(" v ".utm_source) LIKE '%instagram%' OR lower(" v                   \
  ".utm_source) = 'ig' THEN 'instagram'"                                               \
  " WHEN lower(" v ".utm_source) LIKE '%telegram%' OR lower(" v                        \
  ".utm_source) = 'tg' THEN 'telegram'"                                                \
  " WHEN lower(" v                                                                     \
  ".utm_medium) IN ('cpc', 'ppc', 'paid', 'ads', 'paid_social', 'display') THEN 'ads'" \
  " WHEN NOT " SQL_TAGGED(v) " AND " v ".referrer_kind = 'direct' THEN 'direct' ELSE 'other' END"

// "AND o.event_id = ?4" (or the visits' column) when the period names an event: the
// organizer, the period's bounds and the event are ?1 to ?4 in every statement.
std::string eventClause(const AnalyticsPeriod& p, const char* column) {
  return p.eventId ? std::string(" AND ") + column + " = ?4" : std::string();
}

void bindPeriod(Stmt& s, std::int64_t org, const AnalyticsPeriod& p) {
  s.with(org, p.from(), p.until());
  if (p.eventId) s.bind(4, *p.eventId);
}

json meta(const AnalyticsPeriod& p, const std::string& currency) {
  return {{"currency_code", currency}, {"start_date", p.startDate}, {"end_date", p.endDate}};
}

json orNull(double value, const std::string& name) {
  return value > 0 ? json{{"value", value}, {"name", name}} : json(nullptr);
}

}  // namespace

json AnalyticsStore::sales(const AnalyticsPeriod& p) {
  Stmt s(m_db, "SELECT (o.created_at - ?2) / 86400, sum(o.amount_total), sum(" SQL_ORDER_TICKETS
               ") FROM orders o WHERE o.organizer_id = ?1 AND o.status_id = " SQL_ORDER_PAID
               " AND o.created_at >= ?2 AND o.created_at < ?3" +
                   eventClause(p, "o.event_id") + " GROUP BY 1 ORDER BY 1");
  bindPeriod(s, m_org, p);
  json days = json::array();
  double total = 0;
  while (s.step()) {
    total += s.real(1);
    days.push_back({{"date", formatCalendarDate(p.firstDay + s.integer(0))},
                    {"revenue", cents(s.real(1))},
                    {"tickets_sold", s.integer(2)}});
  }
  return {
      {"kpis", {{"total_revenue", cents(total)}}}, {"series", {{"sales_by_day", days}}}, {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::popular(const AnalyticsPeriod& p, PopularSort sort) {
  // Fill is the period's sold tickets against the event's capacity: the capacities of its
  // dates, known only when every date has one.
  static const char* kOrder[] = {"tickets DESC, revenue DESC", "revenue DESC, tickets DESC",
                                 "viewers DESC, tickets DESC"};
  Stmt s(m_db,
         std::string("WITH sold AS (SELECT o.event_id, sum(o.amount_total) AS revenue, sum(" SQL_ORDER_TICKETS
                     ") AS tickets FROM orders o WHERE o.organizer_id = ?1 AND o.status_id = " SQL_ORDER_PAID
                     " AND o.created_at >= ?2 AND o.created_at < ?3 GROUP BY o.event_id),"
                     " viewed AS (SELECT event_id, count(DISTINCT session_id) AS viewers FROM page_visits"
                     " WHERE organizer_id = ?1 AND visited_at >= ?2 AND visited_at < ?3 GROUP BY event_id)"
                     " SELECT e.id, e.uuid, e.name, coalesce(s.revenue, 0) AS revenue,"
                     " coalesce(s.tickets, 0) AS tickets, coalesce(v.viewers, 0) AS viewers,"
                     " (SELECT CASE WHEN count(*) > 0 AND count(d.capacity) = count(*) THEN sum(d.capacity) END"
                     "  FROM event_dates d WHERE d.event_id = e.id)"
                     " FROM events e LEFT JOIN sold s ON s.event_id = e.id LEFT JOIN viewed v ON v.event_id = e.id"
                     " WHERE e.organizer_id = ?1 AND (s.event_id IS NOT NULL OR v.event_id IS NOT NULL"
                     "  OR (e.is_published = 1 AND e.archived_at IS NULL))"
                     " ORDER BY ") +
             kOrder[static_cast<int>(sort)] + ", e.name, e.id");
  s.with(m_org, p.from(), p.until());
  json events = json::array();
  struct Best {
    double value = 0;
    std::string name;
    void offer(double v, const std::string& n) {
      if (v > value) value = v, name = n;
    }
  } byTickets, byRevenue, byViews, byVelocity;
  while (s.step()) {
    auto name = s.text(2);
    auto revenue = cents(s.real(3));
    auto tickets = s.integer(4);
    auto viewers = s.integer(5);
    auto capacity = s.optInteger(6);
    json fill = capacity && *capacity > 0
                    ? json(std::round(static_cast<double>(tickets) * 1000.0 / static_cast<double>(*capacity)) / 10.0)
                    : json(nullptr);
    events.push_back({{"event_uuid", s.text(1)},
                      {"event_id", s.integer(0)},
                      {"name", name},
                      {"revenue", revenue},
                      {"tickets_sold", tickets},
                      {"pct_of_capacity", fill},
                      {"uniq_viewers", viewers}});
    byTickets.offer(static_cast<double>(tickets), name);
    byRevenue.offer(revenue, name);
    byViews.offer(static_cast<double>(viewers), name);
    byVelocity.offer(std::round(static_cast<double>(tickets) * 100.0 / static_cast<double>(p.days)) / 100.0, name);
  }
  return {{"events", events},
          {"top_cards",
           {{"top_by_tickets", orNull(byTickets.value, byTickets.name)},
            {"top_by_revenue", orNull(byRevenue.value, byRevenue.name)},
            {"top_by_views", orNull(byViews.value, byViews.name)},
            {"top_by_velocity", orNull(byVelocity.value, byVelocity.name)}}},
          {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::utm(const AnalyticsPeriod& p, UtmGrouping grouping) {
  const auto visitsWhere =
      " WHERE v.organizer_id = ?1 AND v.visited_at >= ?2 AND v.visited_at < ?3" + eventClause(p, "v.event_id");
  const auto paidWhere = " WHERE o.organizer_id = ?1 AND o.status_id = " SQL_ORDER_PAID
                         " AND o.created_at >= ?2 AND o.created_at < ?3" +
                         eventClause(p, "o.event_id");

  Stmt totals(m_db, "SELECT count(*), count(DISTINCT v.session_id), coalesce(sum(" SQL_TAGGED(
                        "v") "), 0)"
                             " FROM page_visits v" +
                        visitsWhere);
  bindPeriod(totals, m_org, p);
  totals.step();
  const auto visits = totals.integer(0);

  Stmt tagged(m_db,
              "SELECT count(*), coalesce(sum(o.amount_total), 0) FROM orders o"
              " JOIN order_attribution a ON a.order_id = o.id JOIN page_visits v ON v.id = a.visit_id" +
                  paidWhere + " AND " SQL_TAGGED("v"));
  bindPeriod(tagged, m_org, p);
  tagged.step();

  // The five largest sources by visits, the rest in one remainder bucket.
  json sources = json::array();
  Stmt src(m_db, "SELECT coalesce(v.utm_source, '—'), count(*) FROM page_visits v" + visitsWhere +
                     " GROUP BY 1 ORDER BY 2 DESC, 1");
  bindPeriod(src, m_org, p);
  std::int64_t other = 0;
  while (src.step()) {
    if (sources.size() < 5)
      sources.push_back({{"label", src.text(0)}, {"value", src.integer(1)}});
    else
      other += src.integer(1);
  }
  if (other > 0) sources.push_back({{"label", "__other"}, {"value", other}});

  json campaigns = json::array();
  Stmt camp(m_db,
            "SELECT coalesce(v.utm_campaign, '—'), sum(o.amount_total) FROM orders o"
            " JOIN order_attribution a ON a.order_id = o.id JOIN page_visits v ON v.id = a.visit_id" +
                paidWhere + " AND " SQL_TAGGED("v") " GROUP BY 1 ORDER BY 2 DESC, 1");
  bindPeriod(camp, m_org, p);
  while (camp.step()) campaigns.push_back({{"label", camp.text(0)}, {"revenue", cents(camp.real(1))}});

  // A column the grouping does not split by still names its value when the whole group
  // shares one.
  const std::array<const char*, 4> columns = {"utm_source", "utm_medium", "utm_campaign", "utm_content"};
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
  std::string select, groupBy;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::string col = std::string("v.") + columns[i];
    select += grouped[i] ? "coalesce(" + col + ", '—'), "
                         : "CASE WHEN count(DISTINCT " + col + ") = 1 THEN max(" + col + ") ELSE '—' END, ";
    if (grouped[i]) groupBy += (groupBy.empty() ? "" : ", ") + std::string("coalesce(") + col + ", '—')";
  }
  // Views come from the period's tagged visits, orders and revenue from the period's paid
  // orders that came by them; each side is one pass over its own index, joined here by group.
  Stmt viewsQuery(m_db, "SELECT " + select + "count(*) FROM page_visits v" + visitsWhere +
                            " AND " SQL_TAGGED("v") " GROUP BY " + groupBy);
  bindPeriod(viewsQuery, m_org, p);
  Stmt ordersQuery(m_db, "SELECT " + groupBy +
                             ", count(*), sum(o.amount_total) FROM orders o"
                             " JOIN order_attribution a ON a.order_id = o.id JOIN page_visits v ON v.id = a.visit_id" +
                             paidWhere + " AND " SQL_TAGGED("v") " GROUP BY " + groupBy);
  bindPeriod(ordersQuery, m_org, p);
  std::map<std::vector<std::string>, std::pair<std::int64_t, double>> sold;
  const auto groupColumns = static_cast<int>(std::count(grouped.begin(), grouped.end(), true));
  while (ordersQuery.step()) {
    std::vector<std::string> key;
    for (int i = 0; i < groupColumns; ++i) key.push_back(ordersQuery.text(i));
    sold[key] = {ordersQuery.integer(groupColumns), ordersQuery.real(groupColumns + 1)};
  }
  json rows = json::array();
  while (viewsQuery.step()) {
    auto text = [&](int col) { return viewsQuery.isNull(col) ? std::string("—") : viewsQuery.text(col); };
    std::vector<std::string> key;
    for (int i = 0; i < 4; ++i)
      if (grouped[static_cast<std::size_t>(i)]) key.push_back(text(i));
    auto views = viewsQuery.integer(4);
    auto [orders, revenue] = sold.count(key) ? sold[key] : std::pair<std::int64_t, double>{0, 0.0};
    rows.push_back({{"source", text(0)},
                    {"medium", text(1)},
                    {"campaign", text(2)},
                    {"content", text(3)},
                    {"revenue", cents(revenue)},
                    {"views", views},
                    {"orders", orders},
                    {"conversion_rate", percent(static_cast<double>(orders), static_cast<double>(views))}});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return a["revenue"].get<double>() != b["revenue"].get<double>()
               ? a["revenue"].get<double>() > b["revenue"].get<double>()
               : a["views"].get<std::int64_t>() > b["views"].get<std::int64_t>();
  });
  if (rows.size() > 100) rows.erase(rows.begin() + 100, rows.end());

  json unattributed = {{"direct", {{"sessions", 0}}}, {"no_utm", {{"sessions", 0}}}, {"unknown", {{"sessions", 0}}}};
  Stmt un(m_db, "SELECT v.referrer_kind, count(DISTINCT v.session_id) FROM page_visits v" + visitsWhere +
                    " AND NOT " SQL_TAGGED("v") " GROUP BY 1");
  bindPeriod(un, m_org, p);
  while (un.step()) {
    auto kind = un.text(0);
    auto bucket = kind == "direct" ? "direct" : kind == "internal" ? "no_utm" : "unknown";
    unattributed[bucket]["sessions"] = un.integer(1);
  }

  return {
      {"flags", {{"has_traffic", visits > 0}, {"has_utm_labels", totals.integer(2) > 0}, {"utm_filter_active", false}}},
      {"kpis",
       {{"total_visits", visits},
        {"unique_visitors", totals.integer(1)},
        {"tagged_sales_count", tagged.integer(0)},
        {"tagged_revenue", cents(tagged.real(1))}}},
      {"charts", {{"sources_distribution", sources}, {"campaign_revenue", campaigns}}},
      {"rows", rows},
      {"unattributed", unattributed},
      {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::conversion(const AnalyticsPeriod& p) {
  const auto visitsWhere =
      " WHERE v.organizer_id = ?1 AND v.visited_at >= ?2 AND v.visited_at < ?3" + eventClause(p, "v.event_id");
  const auto ordersWhere =
      " WHERE o.organizer_id = ?1 AND o.created_at >= ?2 AND o.created_at < ?3" + eventClause(p, "o.event_id");
  const auto paidWhere = ordersWhere + " AND o.status_id = " SQL_ORDER_PAID;
  // One visitor looking at one event counts once, at the furthest step any of their visits
  // reached.
  const auto pairs =
      "WITH pairs AS (SELECT v.session_id, v.event_id, max(v.furthest_step) AS step,"
      " max(v.device) AS device, max(" SQL_CHANNEL("v") ") AS channel FROM page_visits v" +
      visitsWhere + " GROUP BY v.session_id, v.event_id) ";

  Stmt steps(m_db, pairs +
                       "SELECT count(*), coalesce(sum(step >= 2), 0), coalesce(sum(step >= 3), 0),"
                       " coalesce(sum(step >= 4), 0) FROM pairs");
  bindPeriod(steps, m_org, p);
  steps.step();
  Stmt orders(m_db, "SELECT count(*), coalesce(sum(o.status_id = " SQL_ORDER_PAID "), 0) FROM orders o" + ordersWhere);
  bindPeriod(orders, m_org, p);
  orders.step();

  static constexpr std::array<const char*, 6> kSteps = {"page_open",     "buy_click",     "select_session",
                                                        "select_ticket", "order_created", "paid"};
  std::array<std::int64_t, 6> counts = {steps.integer(0), steps.integer(1),  steps.integer(2),
                                        steps.integer(3), orders.integer(0), orders.integer(1)};
  // A step can never be reached by fewer visitors than the step after it: where the record
  // says so (an order placed without a recorded visit), the step is raised and marked as an
  // estimate.
  std::array<bool, 6> inferred{};
  for (int i = 4; i >= 0; --i)
    if (counts[i] < counts[i + 1]) counts[i] = counts[i + 1], inferred[i] = true;
  json funnel = json::array();
  const bool anyStep = std::any_of(counts.begin(), counts.end(), [](auto c) { return c > 0; });
  for (std::size_t i = 0; anyStep && i < kSteps.size(); ++i) {
    json drop = i == 0 || counts[i - 1] == 0
                    ? json(nullptr)
                    : json(percent(static_cast<double>(counts[i - 1] - counts[i]), static_cast<double>(counts[i - 1])));
    funnel.push_back({{"key", kSteps[i]},
                      {"count", counts[i]},
                      {"inferred", inferred[i]},
                      {"drop_from_prev_pct", drop},
                      {"step_index", i + 1}});
  }

  const auto viewPairs = steps.integer(0), checkout = steps.integer(3), paid = orders.integer(1);

  // Purchases per device and channel: distinct visitors whose visit led to a paid order.
  auto segment = [&](const char* column, const char* visitExpr, const char* name) {
    std::map<std::string, std::int64_t> purchases;
    Stmt bought(m_db, std::string("SELECT ") + visitExpr +
                          ", count(DISTINCT v.session_id) FROM orders o JOIN order_attribution a ON a.order_id = o.id"
                          " JOIN page_visits v ON v.id = a.visit_id" +
                          paidWhere + " GROUP BY 1");
    bindPeriod(bought, m_org, p);
    while (bought.step()) purchases[bought.text(0)] = bought.integer(1);
    Stmt seen(m_db, pairs + "SELECT " + column +
                        ", count(*), coalesce(sum(step >= 4), 0) FROM pairs GROUP BY 1"
                        " ORDER BY 2 DESC, 1");
    bindPeriod(seen, m_org, p);
    json list = json::array();
    while (seen.step()) {
      auto key = seen.text(0);
      list.push_back({{name, key},
                      {"page_views_pairs", seen.integer(1)},
                      {"checkout_started", seen.integer(2)},
                      {"ch_purchase_sessions", purchases.count(key) ? purchases[key] : 0}});
    }
    return list;
  };

  json payments = json::array();
  Stmt pay(m_db, "SELECT coalesce(o.payment_method, 'other'), count(*), coalesce(sum(o.status_id = " SQL_ORDER_PAID
                 "), 0) FROM orders o" +
                     ordersWhere + " GROUP BY 1 ORDER BY 2 DESC, 1");
  bindPeriod(pay, m_org, p);
  static const std::map<std::string, std::string> kPaymentLabels = {
      {"card", "Card"}, {"bank_transfer", "Bank transfer"}, {"cash", "Cash"}, {"other", "Other"}};
  while (pay.step()) {
    auto key = pay.text(0);
    auto label = kPaymentLabels.count(key) ? json(kPaymentLabels.at(key)) : json(nullptr);
    payments.push_back(
        {{"key", key},
         {"label", label},
         {"orders", pay.integer(1)},
         {"paid", pay.integer(2)},
         {"conversion_pct", percent(static_cast<double>(pay.integer(2)), static_cast<double>(pay.integer(1)))}});
  }

  json byEvent = json::array();
  Stmt ev(m_db, pairs + ", paid AS (SELECT o.event_id, count(*) AS n FROM orders o" + paidWhere +
                    " GROUP BY o.event_id), viewed AS (SELECT event_id, count(*) AS n FROM pairs GROUP BY event_id)"
                    " SELECT e.id, e.name, coalesce(viewed.n, 0), coalesce(paid.n, 0) FROM events e"
                    " LEFT JOIN viewed ON viewed.event_id = e.id LEFT JOIN paid ON paid.event_id = e.id"
                    " WHERE e.organizer_id = ?1 AND (viewed.n > 0 OR paid.n > 0) ORDER BY 4 DESC, 3 DESC, e.name");
  bindPeriod(ev, m_org, p);
  while (ev.step())
    byEvent.push_back({{"event_id", ev.integer(0)},
                       {"name", ev.text(1)},
                       {"page_views_pairs", ev.integer(2)},
                       {"orders_paid", ev.integer(3)},
                       {"conversion_view_to_paid_pct",
                        percent(static_cast<double>(ev.integer(3)), static_cast<double>(ev.integer(2)))}});

  return {{"kpis",
           {{"event_page_view_pairs", viewPairs},
            {"orders_paid", paid},
            {"conversion_view_to_paid_pct", percent(static_cast<double>(paid), static_cast<double>(viewPairs))},
            {"conversion_checkout_to_paid_pct", percent(static_cast<double>(paid), static_cast<double>(checkout))}}},
          {"funnel", funnel},
          {"by_device", segment("device", "v.device", "device")},
          {"by_traffic_channel", segment("channel", SQL_CHANNEL("v"), "channel")},
          {"by_payment_method", payments},
          {"by_event", byEvent},
          {"meta", meta(p, m_currency)}};
}
