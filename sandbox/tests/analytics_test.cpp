// Analytics: the four answers against a small hand-computed fixture in an organizer of its
// own, the period checks, and the demo data they read.
#include "areas/analytics/analytics_range.h"
#include "test_support.h"
#include "util/time_format.h"

namespace {

std::int64_t at(const char* iso) { return *parseIsoDateTime(iso); }

class AnalyticsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    token = registerAccount("Fixture Organizer", "fixture@example.com");
    Stmt org(db(), "SELECT organizer_id FROM users WHERE email = 'fixture@example.com'");
    ASSERT_TRUE(org.step());
    orgId = org.integer(0);
    eventA = addEvent("a-uuid", "Alpha", 10);
    eventB = addEvent("b-uuid", "Beta", std::nullopt);
    // Paid orders inside 10..12 June: 75 with 3 tickets on the 10th (Alpha), 40 with 4 on the
    // 12th (Beta). Around them: a pending and a refunded order inside, a paid one a second
    // before the period starts.
    auto o1 = addOrder(eventA, 2, 50, 2, "2025-06-10T10:00:00Z", "card");
    auto o2 = addOrder(eventA, 2, 25, 1, "2025-06-10T18:00:00Z", "card");
    auto o3 = addOrder(eventB, 2, 40, 4, "2025-06-12T09:00:00Z", "bank_transfer");
    auto o4 = addOrder(eventA, 1, 25, 1, "2025-06-12T10:00:00Z", "card");
    addOrder(eventA, 2, 100, 1, "2025-06-09T23:59:59Z", "card");
    addOrder(eventB, 4, 30, 1, "2025-06-11T12:00:00Z", "bank_transfer");

    attribute(o1,
              addVisit(eventA, "s1", "2025-06-10T09:50:00Z", 4, "mobile", "instagram", "social", "summer", "story"));
    attribute(o2, addVisit(eventA, "s2", "2025-06-10T17:50:00Z", 4, "desktop", {}, {}, {}, {}, "direct"));
    attribute(o3, addVisit(eventB, "s3", "2025-06-12T08:50:00Z", 4, "mobile", "instagram", "social", "summer", "reel"));
    addVisit(eventA, "s4", "2025-06-11T12:00:00Z", 1, "mobile", "telegram", "messenger", "news", {});
    addVisit(eventA, "s4", "2025-06-11T12:05:00Z", 2, "mobile", "telegram", "messenger", "news", {});
    addVisit(eventB, "s5", "2025-06-11T13:00:00Z", 3, "tablet", {}, {}, {}, {}, "internal");
    addVisit(eventA, "s6", "2025-06-11T14:00:00Z", 1, "desktop", {}, {}, {}, {}, "external");
    addVisit(eventA, "s7", "2025-06-09T12:00:00Z", 1, "desktop", {}, {}, {}, {}, "direct");
    attribute(o4, addVisit(eventA, "s8", "2025-06-12T11:00:00Z", 4, "desktop", {}, {}, {}, {}, "direct"));
  }

  std::int64_t addEvent(const char* uuid, const char* name, std::optional<std::int64_t> capacity) {
    Stmt e(db(),
           "INSERT INTO events (uuid, organizer_id, name, is_published, slug, created_at, updated_at)"
           " VALUES (?, ?, ?, 1, ?, 0, 0)");
    e.with(uuid, orgId, name, uuid).run();
    auto id = db().lastInsertId();
    Stmt d(db(), "INSERT INTO event_dates (event_id, date_start, date_end, capacity) VALUES (?, ?, ?, ?)");
    d.with(id, kTestStart + 86400 * 30, kTestStart + 86400 * 30 + 3600, capacity).run();
    return id;
  }

  std::int64_t addOrder(std::int64_t eventId, int status, double amount, int tickets, const char* createdAt,
                        const char* payment) {
    static int n = 0;
    ++n;
    Stmt o(db(),
           "INSERT INTO orders (organizer_id, event_id, signature, number, status_id, payment_method, amount_total,"
           " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    o.with(orgId, eventId, "fixture-sig-" + std::to_string(n), std::to_string(n), status, payment, amount,
           at(createdAt))
        .run();
    auto id = db().lastInsertId();
    Stmt t(db(), "INSERT INTO tickets (event_id, order_id, code, created_at) VALUES (?, ?, ?, 0)");
    for (int i = 0; i < tickets; ++i) {
      t.reset();
      t.with(eventId, id, "FIX-" + std::to_string(n) + "-" + std::to_string(i)).run();
    }
    return id;
  }

  using Tag = std::optional<std::string>;
  std::int64_t addVisit(std::int64_t eventId, const char* session, const char* when, int step, const char* device,
                        Tag source, Tag medium, Tag campaign, Tag content, const char* referrer = "external") {
    Stmt v(db(),
           "INSERT INTO page_visits (organizer_id, event_id, session_id, visited_at, furthest_step, device,"
           " utm_source, utm_medium, utm_campaign, utm_content, referrer_kind) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    v.with(orgId, eventId, session, at(when), step, device, source, medium, campaign, content, referrer).run();
    return db().lastInsertId();
  }

  void attribute(std::int64_t orderId, std::int64_t visitId) {
    Stmt a(db(), "INSERT INTO order_attribution (order_id, visit_id) VALUES (?, ?)");
    a.with(orderId, visitId).run();
  }

  json get(const std::string& path) {
    auto r = call("GET", path, "", token);
    EXPECT_EQ(r.status, 200) << path << ": " << r.raw;
    return r.body["data"];
  }

  void expectAll(const json& data, const std::vector<std::pair<std::string, json>>& expected) {
    for (const auto& [pointer, value] : expected) {
      json::json_pointer ptr(pointer);
      ASSERT_TRUE(data.contains(ptr)) << pointer << " missing in " << data.dump();
      EXPECT_EQ(data[ptr], value) << pointer;
    }
  }

  std::string token;
  std::int64_t orgId = 0, eventA = 0, eventB = 0;
  const std::string period = "start_date=2025-06-10&end_date=2025-06-12";
};

TEST_F(AnalyticsTest, SalesSumPaidOrdersPerDayOfThePeriod) {
  expectAll(get("/analytics/sales?" + period),
            {{"/kpis/total_revenue", 115.0},
             {"/series/sales_by_day", json::array({{{"date", "2025-06-10"}, {"revenue", 75.0}, {"tickets_sold", 3}},
                                                   {{"date", "2025-06-12"}, {"revenue", 40.0}, {"tickets_sold", 4}}})},
             {"/meta/start_date", "2025-06-10"},
             {"/meta/end_date", "2025-06-12"},
             {"/meta/currency_code", "EUR"}});
  expectAll(get("/analytics/sales?" + period + "&event_uuid=a-uuid"),
            {{"/kpis/total_revenue", 75.0}, {"/series/sales_by_day/0/tickets_sold", 3}});
  // One day wide, as the dashboard asks: the order a second before midnight belongs to the 9th.
  expectAll(get("/analytics/sales?start_date=2025-06-09&end_date=2025-06-09"),
            {{"/kpis/total_revenue", 100.0}, {"/series/sales_by_day/0/date", "2025-06-09"}});
  expectAll(get("/analytics/sales?start_date=2025-06-13&end_date=2025-06-13"),
            {{"/kpis/total_revenue", 0.0}, {"/series/sales_by_day", json::array()}});
}

TEST_F(AnalyticsTest, PopularRanksEventsAndPicksTheLeaders) {
  auto data = get("/analytics/popular?" + period + "&sort=tickets&event_uuid=a-uuid");
  expectAll(data, {{"/events/0/name", "Beta"},
                   {"/events/0/tickets_sold", 4},
                   {"/events/0/revenue", 40.0},
                   {"/events/0/pct_of_capacity", nullptr},
                   {"/events/0/uniq_viewers", 2},
                   {"/events/1/name", "Alpha"},
                   {"/events/1/tickets_sold", 3},
                   {"/events/1/revenue", 75.0},
                   {"/events/1/pct_of_capacity", 30.0},
                   {"/events/1/uniq_viewers", 5},
                   {"/top_cards/top_by_tickets", {{"value", 4.0}, {"name", "Beta"}}},
                   {"/top_cards/top_by_revenue", {{"value", 75.0}, {"name", "Alpha"}}},
                   {"/top_cards/top_by_views", {{"value", 5.0}, {"name", "Alpha"}}},
                   {"/top_cards/top_by_velocity", {{"value", 1.33}, {"name", "Beta"}}}});
  EXPECT_EQ(data["events"].size(), 2u) << "the event filter does not apply";
  expectAll(get("/analytics/popular?" + period + "&sort=revenue"), {{"/events/0/name", "Alpha"}});
  auto empty = get("/analytics/popular?start_date=2024-01-01&end_date=2024-01-07");
  expectAll(empty, {{"/events/0/tickets_sold", 0}, {"/top_cards/top_by_tickets", nullptr}});
}

TEST_F(AnalyticsTest, UtmSplitsVisitsAndAttributedOrdersBySource) {
  auto data = get("/analytics/utm?" + period + "&group_by=source");
  expectAll(data, {{"/flags/has_traffic", true},
                   {"/flags/has_utm_labels", true},
                   {"/kpis/total_visits", 8},
                   {"/kpis/unique_visitors", 7},
                   {"/kpis/tagged_sales_count", 2},
                   {"/kpis/tagged_revenue", 90.0},
                   {"/charts/sources_distribution", json::array({{{"label", "—"}, {"value", 4}},
                                                                 {{"label", "instagram"}, {"value", 2}},
                                                                 {{"label", "telegram"}, {"value", 2}}})},
                   {"/charts/campaign_revenue", json::array({{{"label", "summer"}, {"revenue", 90.0}}})},
                   {"/rows/0",
                    {{"source", "instagram"},
                     {"medium", "social"},
                     {"campaign", "summer"},
                     {"content", "—"},
                     {"revenue", 90.0},
                     {"views", 2},
                     {"orders", 2},
                     {"conversion_rate", 100.0}}},
                   {"/rows/1/source", "telegram"},
                   {"/rows/1/content", "—"},
                   {"/rows/1/orders", 0},
                   {"/unattributed/direct/sessions", 2},
                   {"/unattributed/no_utm/sessions", 1},
                   {"/unattributed/unknown/sessions", 1}});
  EXPECT_EQ(data["rows"].size(), 2u);
  expectAll(
      get("/analytics/utm?" + period + "&group_by=content"),
      {{"/rows/0/content", "story"}, {"/rows/1/content", "reel"}, {"/rows/1/orders", 1}, {"/rows/2/content", "—"}});
  expectAll(get("/analytics/utm?start_date=2024-01-01&end_date=2024-01-07"),
            {{"/flags/has_traffic", false}, {"/rows", json::array()}});
}

TEST_F(AnalyticsTest, ConversionFollowsTheFunnelAndItsBreakdowns) {
  auto data = get("/analytics/conversion?" + period);
  // Pairs of visitor and event: 7, of which 6 clicked "Buy", 5 picked a session and 4 a
  // ticket; 5 orders were created (so the ticket step is raised to 5) and 3 paid.
  std::vector<std::tuple<const char*, int, bool, json>> funnel = {
      {"page_open", 7, false, nullptr}, {"buy_click", 6, false, 14.29},   {"select_session", 5, false, 16.67},
      {"select_ticket", 5, true, 0.0},  {"order_created", 5, false, 0.0}, {"paid", 3, false, 40.0}};
  ASSERT_EQ(data["funnel"].size(), funnel.size()) << data.dump();
  for (std::size_t i = 0; i < funnel.size(); ++i) {
    const auto& [key, count, inferred, drop] = funnel[i];
    SCOPED_TRACE(key);
    EXPECT_EQ(data["funnel"][i]["key"], key);
    EXPECT_EQ(data["funnel"][i]["count"], count);
    EXPECT_EQ(data["funnel"][i]["inferred"], inferred);
    EXPECT_EQ(data["funnel"][i]["drop_from_prev_pct"], drop);
    EXPECT_EQ(data["funnel"][i]["step_index"], i + 1);
  }
  expectAll(data,
            {{"/kpis/event_page_view_pairs", 7},
             {"/kpis/orders_paid", 3},
             {"/kpis/conversion_view_to_paid_pct", 42.86},
             {"/kpis/conversion_checkout_to_paid_pct", 75.0},
             {"/by_device/0",
              {{"device", "desktop"}, {"page_views_pairs", 3}, {"checkout_started", 2}, {"ch_purchase_sessions", 1}}},
             {"/by_device/1",
              {{"device", "mobile"}, {"page_views_pairs", 3}, {"checkout_started", 2}, {"ch_purchase_sessions", 2}}},
             {"/by_device/2",
              {{"device", "tablet"}, {"page_views_pairs", 1}, {"checkout_started", 0}, {"ch_purchase_sessions", 0}}},
             {"/by_payment_method/0",
              {{"key", "card"}, {"label", "Card"}, {"orders", 3}, {"paid", 2}, {"conversion_pct", 66.67}}},
             {"/by_payment_method/1/orders", 2},
             {"/by_payment_method/1/paid", 1},
             {"/by_event/0",
              {{"event_id", eventA},
               {"name", "Alpha"},
               {"page_views_pairs", 5},
               {"orders_paid", 2},
               {"conversion_view_to_paid_pct", 40.0}}},
             {"/by_event/1/conversion_view_to_paid_pct", 50.0}});
  auto channels = data["by_traffic_channel"];
  std::map<std::string, std::int64_t> pairsByChannel;
  for (const auto& c : channels) pairsByChannel[c["channel"]] = c["page_views_pairs"];
  EXPECT_EQ(pairsByChannel,
            (std::map<std::string, std::int64_t>{{"instagram", 2}, {"telegram", 1}, {"direct", 2}, {"other", 2}}));
  expectAll(get("/analytics/conversion?start_date=2024-01-01&end_date=2024-01-07"),
            {{"/kpis/event_page_view_pairs", 0}, {"/funnel", json::array()}});
}

// A day whose two paid orders lie far apart among unpaid ones (the answers then look each
// order up instead of reading the whole id range), one of them brought by a visit recorded
// the evening before the period.
TEST_F(AnalyticsTest, OrdersFarApartAndVisitsBeforeThePeriodStillCount) {
  auto early = addOrder(eventA, 2, 60, 2, "2025-06-14T00:00:30Z", "card");
  attribute(early, addVisit(eventA, "s9", "2025-06-13T23:58:00Z", 4, "tablet", "newsletter", "email", "autumn", {}));
  for (int i = 0; i < 30; ++i) addOrder(eventB, 1, 10, 1, "2025-06-14T06:00:00Z", "card");
  auto late = addOrder(eventB, 2, 20, 2, "2025-06-14T12:00:00Z", "cash");
  attribute(late, addVisit(eventB, "s10", "2025-06-14T11:50:00Z", 4, "mobile", {}, {}, {}, {}, "direct"));
  const std::string day = "start_date=2025-06-14&end_date=2025-06-14";

  expectAll(get("/analytics/sales?" + day),
            {{"/kpis/total_revenue", 80.0}, {"/series/sales_by_day/0/tickets_sold", 4}});
  expectAll(get("/analytics/popular?" + day + "&sort=tickets"),
            {{"/events/0/name", "Alpha"}, {"/events/0/tickets_sold", 2}, {"/events/1/tickets_sold", 2}});
  auto utm = get("/analytics/utm?" + day + "&group_by=source");
  expectAll(utm, {{"/kpis/total_visits", 1},
                  {"/kpis/tagged_sales_count", 1},
                  {"/kpis/tagged_revenue", 60.0},
                  {"/charts/campaign_revenue", json::array({{{"label", "autumn"}, {"revenue", 60.0}}})},
                  {"/rows", json::array()}});
  auto conversion = get("/analytics/conversion?" + day);
  expectAll(
      conversion,
      {{"/kpis/event_page_view_pairs", 1},
       {"/kpis/orders_paid", 2},
       {"/funnel/4/count", 32},
       {"/by_device",
        json::array(
            {{{"device", "mobile"}, {"page_views_pairs", 1}, {"checkout_started", 1}, {"ch_purchase_sessions", 1}}})},
       {"/by_traffic_channel/0/channel", "direct"}});
}

TEST_F(AnalyticsTest, RefusesBadPeriodsAndForeignEvents) {
  struct Row {
    const char* name;
    std::string path;
    int status;
    const char* errorField;
  };
  for (const auto& row : std::vector<Row>{
           {"no dates", "/analytics/sales", 422, "start_date"},
           {"no end", "/analytics/sales?start_date=2025-06-10", 422, "end_date"},
           {"not a day of February", "/analytics/sales?start_date=2025-02-29&end_date=2025-03-01", 422, "start_date"},
           {"reversed", "/analytics/sales?start_date=2025-06-12&end_date=2025-06-10", 422, "end_date"},
           {"longer than a year", "/analytics/sales?start_date=2024-01-01&end_date=2025-01-01", 422, "end_date"},
           {"unknown grouping", "/analytics/utm?" + period + "&group_by=medium", 422, "group_by"},
           {"unknown sort", "/analytics/popular?" + period + "&sort=name", 422, "sort"},
           {"another organizer's event", "/analytics/conversion?" + period + "&event_uuid=nope", 404, nullptr},
       }) {
    SCOPED_TRACE(row.name);
    auto r = call("GET", row.path, "", token);
    EXPECT_EQ(r.status, row.status) << r.raw;
    if (row.errorField) {
      EXPECT_TRUE(r.body["errors"].contains(row.errorField)) << r.raw;
    }
  }
  EXPECT_EQ(call("GET", "/analytics/sales?" + period).status, 401);
  // A leap year's whole year is the longest period.
  EXPECT_EQ(call("GET", "/analytics/sales?start_date=2024-01-01&end_date=2024-12-31", "", token).status, 200);
}

TEST(CalendarDates, RoundTripAndMonthEnds) {
  for (const auto* text : {"1970-01-01", "2024-02-29", "2025-12-31", "2026-03-01"}) {
    auto day = parseCalendarDate(text);
    ASSERT_TRUE(day) << text;
    EXPECT_EQ(formatCalendarDate(*day), text);
  }
  EXPECT_EQ(*parseCalendarDate("2024-03-01") - *parseCalendarDate("2024-02-28"), 2);
  EXPECT_EQ(*parseCalendarDate("2025-03-01") - *parseCalendarDate("2025-02-28"), 1);
  for (const auto* bad : {"2025-02-29", "2025-04-31", "2025-13-01", "2025-6-1", "20250601", "2025-06-1x", ""})
    EXPECT_FALSE(parseCalendarDate(bad)) << bad;
}

TEST_F(AnalyticsTest, DemoVisitsSpreadOverMonthsAndEveryDemoOrderHasItsVisit) {
  auto count = [&](const std::string& sql) {
    Stmt s(db(), sql);
    s.step();
    return s.integer(0);
  };
  Stmt demo(db(), "SELECT organizer_id FROM users WHERE email = ?");
  ASSERT_TRUE(demo.with(kDemoEmail).step());
  auto org = std::to_string(demo.integer(0));
  EXPECT_EQ(count("SELECT count(*) FROM orders o WHERE organizer_id = " + org +
                  " AND NOT EXISTS (SELECT 1 FROM order_attribution a WHERE a.order_id = o.id)"),
            0);
  EXPECT_GE(count("SELECT (max(visited_at) - min(visited_at)) / 86400 FROM page_visits WHERE organizer_id = " + org),
            110);
  EXPECT_GE(count("SELECT count(DISTINCT utm_source) FROM page_visits WHERE organizer_id = " + org), 4);
  EXPECT_EQ(count("SELECT count(DISTINCT furthest_step) FROM page_visits WHERE organizer_id = " + org), 4);
  // The weekend brings more visitors than the middle of the week.
  auto weekday = [&](int dow) {
    return count("SELECT count(*) FROM page_visits v WHERE organizer_id = " + org +
                 " AND NOT EXISTS (SELECT 1 FROM order_attribution a WHERE a.visit_id = v.id)"
                 " AND CAST(strftime('%w', visited_at, 'unixepoch') AS INTEGER) = " +
                 std::to_string(dow));
  };
  EXPECT_GT(weekday(6), weekday(2));
  auto r = call("GET",
                "/analytics/utm?start_date=" + formatCalendarDate(kTestStart / 86400 - 29) +
                    "&end_date=" + formatCalendarDate(kTestStart / 86400),
                "", demoToken());
  EXPECT_EQ(r.body["data"]["flags"]["has_utm_labels"], true) << r.raw;
  EXPECT_FALSE(r.body["data"]["rows"].empty());
}

}  // namespace
