// Analytics on generated data: the service's answers, read over two connections with the
// channel judged outside SQL, equal those of the former one-connection computation
// (analytics_reference.h) to the byte. Also how the second connection is found and given up.
#include <optional>
#include <stdexcept>
#include <thread>

#include "analytics_reference.h"
#include "areas/analytics/analytics_rows.h"
#include "areas/analytics/analytics_store.h"
#include "test_support.h"
#include "util/calendar_date.h"

namespace {

// A small deterministic generator, so a failure names a data set that can be made again.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_state(seed) {}
  int below(int n) {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(n));
  }
  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

 private:
  std::uint64_t m_state;
};

using Tag = std::optional<std::string>;

class AnalyticsSameAnswersTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    token = registerAccount("Generated Organizer", "generated@example.com");
    Stmt org(db(), "SELECT organizer_id FROM users WHERE email = 'generated@example.com'");
    ASSERT_TRUE(org.step());
    orgId = org.integer(0);
    generate();
  }

  // Five events, 400 orders of every status over June 2025 and 900 visits of 150 visitors,
  // with tags in every case the channel rules tell apart and some that only look alike.
  // Most orders name a visit, some one on another event or days before the order. Then 300
  // visits of 40 more visitors, each with a content tag of its own, and two weeks of July.
  void generate() {
    Rng rng(20250601);
    for (int e = 0; e < 5; ++e) {
      const auto uuid = "gen-" + std::to_string(e);
      Stmt ev(db(),
              "INSERT INTO events (uuid, organizer_id, name, is_published, slug, created_at, updated_at)"
              " VALUES (?, ?, ?, ?, ?, 0, 0)");
      ev.with(uuid, orgId, "Event " + std::string(1, static_cast<char>('E' - e)), e != 3, uuid).run();
      events.push_back(db().lastInsertId());
      Stmt d(db(), "INSERT INTO event_dates (event_id, date_start, date_end, capacity) VALUES (?, ?, ?, ?)");
      d.with(events.back(), kTestStart, kTestStart + 3600, e % 2 ? std::optional<int>(300) : std::nullopt).run();
    }
    const auto june = *parseCalendarDate("2025-06-01") * 86400;
    auto when = [&] { return june + rng.below(30) * 86400 + rng.below(86400); };

    const std::vector<Tag> sources = {std::nullopt, std::nullopt, "instagram", "Instagram_Stories", "IG", "ig ",
                                      "tg",         "TeleGram",   "google",    "news—letter",       "—"};
    const std::vector<Tag> media = {std::nullopt, "CPC", "cpc", "Paid_Social", "paid social", "display", "email"};
    const std::vector<Tag> campaigns = {std::nullopt, "summer", "Summer", "autumn"};
    const std::vector<Tag> contents = {std::nullopt, std::nullopt, "a", "b"};
    const std::vector<std::string> devices = {"mobile", "tablet", "desktop", "other"};
    const std::vector<std::string> referrers = {"direct", "internal", "external"};
    Stmt v(db(),
           "INSERT INTO page_visits (organizer_id, event_id, session_id, visited_at, furthest_step, device,"
           " utm_source, utm_medium, utm_campaign, utm_content, referrer_kind) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    std::vector<std::int64_t> visits;
    for (int i = 0; i < 900; ++i) {
      // A quarter of the visits carry no tag at all, as links without tags do.
      const bool untagged = rng.below(4) == 0;
      auto tag = [&](const std::vector<Tag>& from) { return untagged ? Tag() : rng.pick(from); };
      v.reset();
      v.with(orgId, rng.pick(events), "visitor-" + std::to_string(rng.below(150)), when(), 1 + rng.below(4),
             rng.pick(devices), tag(sources), tag(media), tag(campaigns), tag(contents), rng.pick(referrers))
          .run();
      visits.push_back(db().lastInsertId());
    }

    const std::vector<int> statuses = {1, 2, 2, 2, 2, 3, 4, 5};
    const std::vector<std::optional<std::string>> methods = {"card", "card",       "bank_transfer",
                                                             "cash", std::nullopt, "voucher"};
    Stmt o(db(),
           "INSERT INTO orders (organizer_id, event_id, signature, number, status_id, payment_method, amount_total,"
           " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt t(db(), "INSERT INTO tickets (event_id, order_id, code, created_at) VALUES (?, ?, ?, 0)");
    Stmt a(db(), "INSERT INTO order_attribution (order_id, visit_id) VALUES (?, ?)");
    for (int i = 0; i < 400; ++i) {
      const auto eventId = rng.pick(events);
      o.reset();
      o.with(orgId, eventId, "gen-sig-" + std::to_string(i), std::to_string(i), rng.pick(statuses), rng.pick(methods),
             rng.below(20000) / 100.0, when())
          .run();
      const auto orderId = db().lastInsertId();
      for (int k = rng.below(5); k > 0; --k) {
        t.reset();
        t.with(eventId, orderId, "GEN-" + std::to_string(i) + "-" + std::to_string(k)).run();
      }
      if (rng.below(10) < 7) {
        a.reset();
        a.with(orderId, rng.pick(visits)).run();
      }
    }

    // Links whose content tag is new each time, as per-post tags are: a few hundred texts,
    // so that grouping by two tags no longer fits the service's small table of groups.
    Rng posts(20250602);
    for (int i = 0; i < 300; ++i) {
      v.reset();
      v.with(orgId, posts.pick(events), "poster-" + std::to_string(posts.below(40)), when(), 1 + posts.below(4),
             posts.pick(devices), posts.pick(sources), posts.pick(media), posts.pick(campaigns),
             "post-" + std::to_string(i), "external")
          .run();
    }

    // Two weeks of July recorded in time order, as a live site records them: a period's visits
    // then have neighbouring ids. Orders name visits of days before, some of another event.
    const auto july = *parseCalendarDate("2025-07-11") * 86400;
    std::vector<std::int64_t> inOrder;
    for (std::size_t i = 0; i < 280; ++i) {
      v.reset();
      v.with(orgId, events[i % 2], "regular-" + std::to_string(i % 60), july + static_cast<std::int64_t>(i) * 4000,
             1 + static_cast<int>(i % 4), devices[i % devices.size()], sources[i % sources.size()],
             media[i % media.size()], campaigns[i % campaigns.size()], contents[i % contents.size()],
             referrers[i % referrers.size()])
          .run();
      inOrder.push_back(db().lastInsertId());
    }
    for (int i = 0; i < 90; ++i) {
      const auto visit = static_cast<std::size_t>(posts.below(280));
      o.reset();
      o.with(orgId, events[(visit + static_cast<std::size_t>(i % 3 == 0)) % 2], "reg-sig-" + std::to_string(i),
             "R" + std::to_string(i), 2, "card", 10.0 + i, july + static_cast<std::int64_t>(visit) * 4000 + 3 * 86400)
          .run();
      a.reset();
      a.with(db().lastInsertId(), inOrder[visit]).run();
    }
  }

  AnalyticsPeriod period(const std::string& from, const std::string& to, std::optional<std::int64_t> eventId) {
    AnalyticsPeriod p;
    p.firstDay = *parseCalendarDate(from);
    p.days = *parseCalendarDate(to) - p.firstDay + 1;
    p.startDate = from;
    p.endDate = to;
    p.eventId = eventId;
    return p;
  }

  std::string token;
  std::int64_t orgId = 0;
  std::vector<std::int64_t> events;
};

TEST_F(AnalyticsSameAnswersTest, EveryAnswerEqualsTheOneConnectionComputation) {
  analytics_reference::AnalyticsStore reference(db(), orgId, "EUR");
  // Without a pool the same store reads every table in turn on one connection.
  AnalyticsStore alone(db(), orgId, "EUR");
  struct Range {
    const char* name;
    const char* from;
    const char* to;
  };
  const std::vector<Range> ranges = {{"the whole month and around it", "2025-05-20", "2025-07-10"},
                                     {"one week", "2025-06-08", "2025-06-14"},
                                     {"one day", "2025-06-17", "2025-06-17"},
                                     {"a week of visits recorded in time order", "2025-07-14", "2025-07-20"},
                                     {"before any data", "2025-01-01", "2025-01-31"}};
  std::vector<std::optional<std::int64_t>> filters = {std::nullopt};
  for (std::size_t e = 0; e < events.size(); ++e) filters.emplace_back(events[e]);
  int compared = 0;
  for (const auto& range : ranges) {
    for (std::size_t f = 0; f < filters.size(); ++f) {
      const auto p = period(range.from, range.to, filters[f]);
      std::string query = "start_date=" + p.startDate + "&end_date=" + p.endDate;
      if (f > 0) query += "&event_uuid=gen-" + std::to_string(f - 1);
      SCOPED_TRACE(std::string(range.name) + (f > 0 ? ", event " + std::to_string(f - 1) : ""));
      std::vector<std::tuple<std::string, json, json>> answers = {
          {"sales", reference.sales(p), alone.sales(p)}, {"conversion", reference.conversion(p), alone.conversion(p)}};
      for (auto [sort, name] : {std::pair{PopularSort::Tickets, "tickets"}, std::pair{PopularSort::Revenue, "revenue"},
                                std::pair{PopularSort::Views, "views"}})
        answers.emplace_back(std::string("popular?sort=") + name, reference.popular(p, sort), alone.popular(p, sort));
      for (auto [grouping, name] :
           {std::pair{UtmGrouping::Source, "source"}, std::pair{UtmGrouping::SourceMedium, "source_medium"},
            std::pair{UtmGrouping::Campaign, "campaign"}, std::pair{UtmGrouping::Content, "content"}})
        answers.emplace_back(std::string("utm?group_by=") + name, reference.utm(p, grouping), alone.utm(p, grouping));
      for (const auto& [ask, expected, onOneConnection] : answers) {
        const auto path = "/analytics/" + ask + (ask.find('?') == std::string::npos ? "?" : "&") + query;
        auto served = call("GET", path, "", token);
        ASSERT_EQ(served.status, 200) << path << ": " << served.raw;
        EXPECT_EQ(served.body["data"].dump(), expected.dump()) << path;
        EXPECT_EQ(onOneConnection.dump(), expected.dump()) << path << " without a pool";
        ++compared;
      }
    }
  }
  // The data set is not empty where it matters: the whole month sees every channel rule.
  auto month = reference.conversion(period("2025-05-20", "2025-07-10", std::nullopt));
  std::set<std::string> channels;
  for (const auto& c : month["by_traffic_channel"]) channels.insert(c["channel"]);
  EXPECT_EQ(channels, (std::set<std::string>{"instagram", "telegram", "ads", "direct", "other"}));
  EXPECT_EQ(compared, 5 * 6 * 9);
}

TEST_F(AnalyticsSameAnswersTest, TheSecondConnectionIsTakenOnlyWhenFreeAndFailuresReachTheCaller) {
  auto& pool = service->db();
  struct Row {
    const char* name;
    bool exhaustPool;
    bool asideThrows, hereThrows;
  };
  for (const auto& row : std::vector<Row>{{"both succeed", false, false, false},
                                          {"the side read fails", false, true, false},
                                          {"the answer's own read fails", false, false, true},
                                          {"both fail", false, true, true},
                                          {"no free connection: both in turn on one", true, false, false},
                                          {"no free connection, the side read fails", true, true, false}}) {
    SCOPED_TRACE(row.name);
    std::vector<DbPool::Lease> held;
    // Every other connection of the pool taken: waiting for one would never end.
    while (row.exhaustPool)
      if (auto lease = pool.tryLease())
        held.push_back(std::move(*lease));
      else
        break;
    sqlite3* asideConnection = nullptr;
    bool hereRan = false;
    std::thread::id asideThread;
    auto run = [&] {
      alongside(
          &pool, db(),
          [&](Db& second) {
            asideConnection = second.handle();
            asideThread = std::this_thread::get_id();
            Stmt s(second, "SELECT count(*) FROM page_visits WHERE organizer_id = ?");
            ASSERT_TRUE(s.with(orgId).step());
            EXPECT_EQ(s.integer(0), 1480);
            if (row.asideThrows) throw std::runtime_error("aside");
          },
          [&] {
            hereRan = true;
            if (row.hereThrows) throw std::logic_error("here");
          });
    };
    if (row.asideThrows || row.hereThrows)
      EXPECT_ANY_THROW(run());
    else
      EXPECT_NO_THROW(run());
    // In turn, a failed side read ends the work before the answer's own read.
    EXPECT_EQ(hereRan, !(row.exhaustPool && row.asideThrows));
    ASSERT_NE(asideConnection, nullptr);
    if (row.exhaustPool) {
      EXPECT_EQ(asideConnection, db().handle());
      EXPECT_EQ(asideThread, std::this_thread::get_id());
    } else {
      EXPECT_NE(asideConnection, db().handle());
      EXPECT_NE(asideThread, std::this_thread::get_id());
    }
    // The second connection went back to the pool: one can still be taken.
    held.clear();
    EXPECT_TRUE(pool.tryLease().has_value());
  }
}

}  // namespace
