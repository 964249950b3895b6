#include "areas/analytics/analytics_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "areas/analytics/analytics_rows.h"
#include "core/business_constants.h"

namespace {

using nlohmann::json;

double cents(double amount) { return std::round(amount * 100.0) / 100.0; }
double percent(double part, double whole) { return whole > 0 ? std::round(part / whole * 10000.0) / 100.0 : 0.0; }

constexpr const char* kNone = "—";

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

// The organizer's events by id: name, and whether it is on sale (published, not archived).
struct EventInfo {
  std::string uuid, name;
  bool live = false;
  std::optional<std::int64_t> capacity;  // known only when every date has one
};
std::map<std::int64_t, EventInfo> organizerEvents(Db& db, std::int64_t org) {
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

// Every order of the period, paid or not, counted by payment method: one pass over the index.
void countByPaymentMethod(Db& db, std::int64_t org, const AnalyticsPeriod& p,
                          std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>>& byMethod,
                          std::int64_t& created, std::int64_t& paidCount) {
  Stmt orders(db, std::string("SELECT coalesce(o.payment_method, 'other'), o.status_id = " SQL_ORDER_PAID
                              " FROM orders o INDEXED BY orders_by_time_with_payment"
                              " WHERE o.organizer_id = ?1 AND o.created_at >= ?2 AND o.created_at < ?3") +
                      (p.eventId ? " AND o.event_id = ?4" : ""));
  bindPeriod(orders, org, p);
  while (orders.step()) {
    auto method = orders.textView(0);
    auto it = byMethod.find(method);
    if (it == byMethod.end()) it = byMethod.emplace(std::string(method), std::pair<std::int64_t, std::int64_t>{}).first;
    const bool isPaid = orders.integer(1) != 0;
    ++it->second.first, ++created;
    if (isPaid) ++it->second.second, ++paidCount;
  }
}

}  // namespace

json AnalyticsStore::sales(const AnalyticsPeriod& p) {
  const auto orders = paidOrders(m_db, m_org, p, true);
  const auto tickets = ticketsPerOrder(m_pool, m_db, orders);
  std::map<std::int64_t, std::pair<double, std::int64_t>> byDay;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    auto& day = byDay[(orders[i].createdAt - p.from()) / 86400];
    day.first += orders[i].amount;
    day.second += tickets[i];
  }
  json days = json::array();
  double total = 0;
  for (const auto& [day, sold] : byDay) {
    total += sold.first;
    days.push_back({{"date", formatCalendarDate(p.firstDay + day)},
                    {"revenue", cents(sold.first)},
                    {"tickets_sold", sold.second}});
  }
  return {
      {"kpis", {{"total_revenue", cents(total)}}}, {"series", {{"sales_by_day", days}}}, {"meta", meta(p, m_currency)}};
}

json AnalyticsStore::popular(const AnalyticsPeriod& p, PopularSort sort) {
  // The orders and their tickets on a second connection while this one reads the visits.
  std::vector<OrderRow> orders;
  std::vector<std::int64_t> tickets;
  struct Seen {
    std::uint64_t session;
    std::int64_t eventId;
  };
  std::vector<Seen> seen;  // each visitor and event once
  alongside(
      m_pool, m_db,
      [&](Db& db) {
        orders = paidOrders(db, m_org, p, false);
        // The orders and their tickets take longer than the visits: half of the tickets are
        // counted on a third connection, if the pool has one free.
        tickets = ticketsPerOrder(m_pool, db, orders);
      },
      [&] {
        TextIds texts;
        const auto visits = periodVisits(m_db, m_org, p, false, kVisitCore, texts);
        seen = perVisitorAndEvent<Seen>(
            visits,
            [](const VisitRow& v) {
              return Seen{v.session, v.eventId};
            },
            [](Seen&, const VisitRow&) {});
      });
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
  for (const auto& s : seen) ++byEvent[s.eventId].viewers;

  struct Row {
    std::int64_t id;
    const EventInfo* event;
    const Figures* figures;
  };
  static const Figures none;
  const auto events = organizerEvents(m_db, m_org);
  std::vector<Row> rows;
  for (const auto& [id, event] : events) {
    auto it = byEvent.find(id);
    const Figures* f = it == byEvent.end() ? &none : &it->second;
    // Every event with sales or views in the period, and the ones on sale without either.
    if (f->sold || f->viewers > 0 || event.live) rows.push_back({id, &event, f});
  }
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
      if (v > value) value = v, name = n;
    }
  } byTickets, byRevenue, byViews, byVelocity;
  for (const auto& row : rows) {
    const auto& name = row.event->name;
    const auto revenue = cents(row.figures->revenue);
    const auto sold = row.figures->tickets;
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
  std::vector<VisitRow> visits;
  std::vector<OrderRow> orders;
  std::vector<std::int64_t> originIds;
  alongside(
      m_pool, m_db,
      [&](Db& db) {
        orders = paidOrders(db, m_org, p, true);
        originIds = attributedVisitIds(db, orders);
      },
      [&] { visits = periodVisits(m_db, m_org, p, true, kVisitTags, texts); });
  std::deque<VisitRow> earlier;
  const auto origins = attributedVisits(m_db, originIds, visits, kVisitTags, earlier, texts);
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
    Key key{};
    for (std::size_t t = 0; t < 4; ++t)
      if (grouped[t]) key[t] = tag(v, static_cast<UtmTag>(t));
    return key;
  };
  // Every text is known by now, and ids run from 0: figures go in arrays indexed by text id,
  // and a group is found by its grouped tags' ids read as digits in base textCount: in an
  // array while that space is small, as it is with a few dozen texts, else in a hash map.
  const auto textCount = texts.size();
  std::uint64_t slots = 1;
  for (bool g : grouped)
    if (g) slots *= textCount;  // at most two tags are grouped: fits in 64 bits
  auto slotOf = [&](const VisitRow& v) {
    std::uint64_t slot = 0;
    for (std::size_t t = 0; t < 4; ++t)
      if (grouped[t]) slot = slot * textCount + static_cast<std::uint64_t>(tag(v, static_cast<UtmTag>(t)));
    return slot;
  };
  constexpr std::uint64_t kDenseSlots = 1 << 16;
  std::vector<int> denseGroupAt(slots <= kDenseSlots ? static_cast<std::size_t>(slots) : 0, -1);
  std::unordered_map<std::uint64_t, int> sparseGroupAt;
  auto groupAt = [&](std::uint64_t slot) -> int& {
    return slots <= kDenseSlots ? denseGroupAt[static_cast<std::size_t>(slot)]
                                : sparseGroupAt.try_emplace(slot, -1).first->second;
  };

  std::vector<std::uint64_t> visitors;
  visitors.reserve(visits.size());
  std::int64_t taggedVisits = 0;
  std::vector<std::int64_t> bySource(textCount, 0);
  constexpr int kUnset = -2, kMixed = -3;
  struct Group {
    Key key{};
    std::int64_t views = 0;
    std::array<int, 4> value{kUnset, kUnset, kUnset, kUnset};  // the one tag its visits share
    std::int64_t orders = 0;
    double revenue = 0;
  };
  std::vector<Group> groups;
  std::vector<std::vector<std::uint64_t>> untagged(textCount);  // visitors by referrer kind
  for (const auto& v : visits) {
    visitors.push_back(v.session);
    ++bySource[static_cast<std::size_t>(tag(v, Source))];
    if (!v.tagged()) {
      untagged[static_cast<std::size_t>(v.referrer)].push_back(v.session);
      continue;
    }
    ++taggedVisits;
    auto& at = groupAt(slotOf(v));
    if (at < 0) {
      at = static_cast<int>(groups.size());
      groups.push_back({groupKey(v)});
    }
    auto& g = groups[static_cast<std::size_t>(at)];
    ++g.views;
    for (std::size_t t = 0; t < 4; ++t) {
      if (v.tags[t] == TextIds::kNull || g.value[t] == kMixed) continue;
      g.value[t] = g.value[t] == kUnset || g.value[t] == v.tags[t] ? v.tags[t] : kMixed;
    }
  }

  std::int64_t taggedSales = 0;
  double taggedRevenue = 0;
  std::vector<double> byCampaign(textCount, 0.0);
  std::vector<bool> campaignSold(textCount, false);
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const VisitRow* v = origins[i];
    if (!v || !v->tagged()) continue;
    ++taggedSales;
    taggedRevenue += orders[i].amount;
    const auto campaign = static_cast<std::size_t>(tag(*v, Campaign));
    byCampaign[campaign] += orders[i].amount;
    campaignSold[campaign] = true;
    // An order from a visit before the period sells for a group the period may not have.
    if (const int at = groupAt(slotOf(*v)); at >= 0) {
      auto& g = groups[static_cast<std::size_t>(at)];
      ++g.orders;
      g.revenue += orders[i].amount;
    }
  }

  // Largest first; equal ones by their label. Only the ids `has` names take part.
  auto ranked = [&](const auto& byId, const auto& has) {
    using Value = typename std::decay_t<decltype(byId)>::value_type;
    std::vector<std::pair<std::string, Value>> list;
    for (std::size_t id = 0; id < byId.size(); ++id)
      if (has(id)) list.emplace_back(texts.text(static_cast<int>(id)), byId[id]);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return list;
  };

  // The five largest sources by visits, the rest in one remainder bucket.
  json sources = json::array();
  std::int64_t other = 0;
  for (const auto& [label, count] : ranked(bySource, [&](std::size_t id) { return bySource[id] > 0; })) {
    if (sources.size() < 5)
      sources.push_back({{"label", label}, {"value", count}});
    else
      other += count;
  }
  if (other > 0) sources.push_back({{"label", "__other"}, {"value", other}});

  json campaigns = json::array();
  for (const auto& [label, revenue] : ranked(byCampaign, [&](std::size_t id) { return campaignSold[id]; }))
    campaigns.push_back({{"label", label}, {"revenue", cents(revenue)}});

  static constexpr std::array<const char*, 4> kColumns = {"source", "medium", "campaign", "content"};
  // Rows start in the order of their labels, then go by revenue and views.
  std::vector<std::pair<std::vector<std::string>, json>> labelled;
  for (const auto& g : groups) {
    const auto& key = g.key;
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
    row["revenue"] = cents(g.revenue);
    row["views"] = g.views;
    row["orders"] = g.orders;
    row["conversion_rate"] = percent(static_cast<double>(g.orders), static_cast<double>(g.views));
    labelled.emplace_back(std::move(labels), std::move(row));
  }
  std::sort(labelled.begin(), labelled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  json rows = json::array();
  for (auto& [_, row] : labelled) rows.push_back(std::move(row));
  std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) {
    return a["revenue"].get<double>() != b["revenue"].get<double>()
               ? a["revenue"].get<double>() > b["revenue"].get<double>()
               : a["views"].get<std::int64_t>() > b["views"].get<std::int64_t>();
  });
  if (rows.size() > 100) rows.erase(rows.begin() + 100, rows.end());

  json unattributed = {{"direct", {{"sessions", 0}}}, {"no_utm", {{"sessions", 0}}}, {"unknown", {{"sessions", 0}}}};
  for (std::size_t referrer = 0; referrer < untagged.size(); ++referrer) {
    auto& seen = untagged[referrer];
    if (seen.empty()) continue;
    const auto& kind = texts.text(static_cast<int>(referrer));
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
  std::vector<VisitRow> visits;
  std::vector<OrderRow> paid;
  std::vector<std::int64_t> originIds;
  // Every order of the period, paid or not, by payment method.
  std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>> byMethod;  // orders, paid
  std::int64_t created = 0, paidCount = 0;
  alongside(
      m_pool, m_db,
      [&](Db& db) {
        paid = paidOrders(db, m_org, p, true);
        originIds = attributedVisitIds(db, paid);
        countByPaymentMethod(db, m_org, p, byMethod, created, paidCount);
      },
      [&] { visits = periodVisits(m_db, m_org, p, true, kVisitDevice, texts); });
  std::deque<VisitRow> earlier;
  const auto origins = attributedVisits(m_db, originIds, visits, kVisitDevice, earlier, texts);

  // One visitor looking at one event counts once, at the furthest step any of their visits
  // reached, with the greatest device and channel name among those visits.
  struct Pair {
    std::uint64_t session;
    std::int64_t eventId;
    int step, device, channel;
  };
  const auto rank = texts.ranks();
  auto greater = [&](int a, int b) {
    return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)] ? b : a;
  };
  auto pairs = perVisitorAndEvent<Pair>(
      visits,
      [](const VisitRow& v) {
        return Pair{v.session, v.eventId, v.step, v.device, v.channel};
      },
      [&](Pair& pair, const VisitRow& v) {
        pair.step = std::max(pair.step, v.step);
        pair.device = greater(pair.device, v.device);
        pair.channel = greater(pair.channel, v.channel);
      });
  std::array<std::int64_t, 4> reached{};  // pairs at step >= 1, 2, 3, 4
  for (const auto& pair : pairs)
    for (int s = 1; s <= pair.step; ++s) ++reached[static_cast<std::size_t>(s - 1)];

  static constexpr std::array<const char*, 6> kSteps = {"page_open",     "buy_click",     "select_session",
                                                        "select_ticket", "order_created", "paid"};
  std::array<std::int64_t, 6> counts = {reached[0], reached[1], reached[2], reached[3], created, paidCount};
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

  const auto viewPairs = reached[0], checkout = reached[3];

  // Purchases per device and per channel: distinct visitors whose visit, by its own device
  // or channel, led to a paid order. One sort by visitor serves both: within one visitor's
  // visits (rarely more than one) each device or channel counts once.
  std::vector<std::int64_t> boughtByDevice(texts.size(), 0), boughtByChannel(texts.size(), 0);
  {
    // Copied out of the visits: sorting reads each key several times, and reading it
    // through a pointer into the visits would be a jump in memory each time.
    struct Buyer {
      std::uint64_t session;
      int device, channel;
    };
    std::vector<Buyer> buyers;
    buyers.reserve(origins.size());
    for (const VisitRow* v : origins)
      if (v) buyers.push_back({v->session, v->device, v->channel});
    radixSort(buyers, [](const Buyer& b) { return b.session; });
    std::vector<int> devices, channels;
    auto countOnce = [](std::vector<int>& counted, int key, std::vector<std::int64_t>& into) {
      if (std::find(counted.begin(), counted.end(), key) != counted.end()) return;
      counted.push_back(key);
      ++into[static_cast<std::size_t>(key)];
    };
    for (std::size_t i = 0; i < buyers.size(); ++i) {
      if (i == 0 || buyers[i].session != buyers[i - 1].session) devices.clear(), channels.clear();
      countOnce(devices, buyers[i].device, boughtByDevice);
      countOnce(channels, buyers[i].channel, boughtByChannel);
    }
  }

  // Pairs and checkouts per device or channel of the pair, with the purchases above.
  auto segment = [&](int Pair::*ofPair, const std::vector<std::int64_t>& bought, const char* name) {
    std::vector<std::pair<std::int64_t, std::int64_t>> seen(texts.size());
    for (const auto& pair : pairs) {
      auto& s = seen[static_cast<std::size_t>(pair.*ofPair)];
      ++s.first;
      if (pair.step >= 4) ++s.second;
    }
    std::vector<std::pair<int, std::pair<std::int64_t, std::int64_t>>> ranked;
    for (std::size_t id = 0; id < seen.size(); ++id)
      if (seen[id].first > 0) ranked.emplace_back(static_cast<int>(id), seen[id]);
    std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
      return a.second.first != b.second.first ? a.second.first > b.second.first
                                              : texts.text(a.first) < texts.text(b.first);
    });
    json list = json::array();
    for (const auto& [id, figures] : ranked)
      list.push_back({{name, texts.text(id)},
                      {"page_views_pairs", figures.first},
                      {"checkout_started", figures.second},
                      {"ch_purchase_sessions", bought[static_cast<std::size_t>(id)]}});
    return list;
  };

  // Most orders first; equal ones by their method.
  std::vector<std::pair<std::string, std::pair<std::int64_t, std::int64_t>>> methods(byMethod.begin(), byMethod.end());
  std::stable_sort(methods.begin(), methods.end(),
                   [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
  static const std::map<std::string, std::string> kPaymentLabels = {
      {"card", "Card"}, {"bank_transfer", "Bank transfer"}, {"cash", "Cash"}, {"other", "Other"}};
  json payments = json::array();
  for (const auto& [key, figures] : methods) {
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
      {"by_device", segment(&Pair::device, boughtByDevice, "device")},
      {"by_traffic_channel", segment(&Pair::channel, boughtByChannel, "channel")},
      {"by_payment_method", payments},
      {"by_event", byEvent},
      {"meta", meta(p, m_currency)}};
}
