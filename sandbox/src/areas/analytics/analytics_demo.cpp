/*
 * Fills the demo database with page visits in two passes that share one random generator and one
 * session counter. The first gives each existing order of the organizer a visit shortly before it
 * and links the two; the second adds visits without an order for each of the last 120 days. Orders
 * must therefore exist before this runs. The second pass needs at least one published event, the
 * first does not.
 */
#include "areas/analytics/analytics_demo.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Scrambles a counter into a random-looking number. Each step can be undone (xor with a right
// shift, multiplication by an odd number), so different inputs give different results.
std::uint64_t mix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_state(seed) {}
  // Gives 0 to n - 1 and moves the state on by one, so an added or dropped call changes the later
  // draws. n must be above zero: the remainder by zero is undefined.
  int below(int n) { return static_cast<int>(mix64(m_state++) % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t m_state;
};

struct Traffic {
  int weight;
  const char* source;  // null: an untagged visit
  const char* medium;
  const char* campaign;
  const char* content;
  const char* referrer;
};

// Where the demo's visitors come from: several tagged campaigns and the three kinds of
// untagged visits.
constexpr std::array<Traffic, 9> kTraffic = {{
    {18, "instagram", "social", "summer_launch", "story_a", "external"},
    {10, "instagram", "social", "summer_launch", "reel_b", "external"},
    {12, "telegram", "messenger", "announcements", "channel_post", "external"},
    {10, "google", "cpc", "festival_search", "ad_1", "external"},
    {8, "newsletter", "email", "june_digest", nullptr, "external"},
    {6, "facebook", "paid_social", "retargeting", "carousel", "external"},
    {16, nullptr, nullptr, nullptr, nullptr, "direct"},
    {10, nullptr, nullptr, nullptr, nullptr, "internal"},
    {10, nullptr, nullptr, nullptr, nullptr, "external"},
}};

// Picks a row with a chance in proportion to its weight, by walking the table and taking each
// weight off the roll. The weights add up to 100; a roll of 30 becomes 12 after the first row and
// 2 after the second, which is below 12, so the telegram row is taken.
const Traffic& pickTraffic(Rng& rng) {
  int total = 0;
  for (const auto& t : kTraffic) total += t.weight;
  int roll = rng.below(total);
  for (const auto& t : kTraffic) {
    if (roll < t.weight) return t;
    roll -= t.weight;
  }
  return kTraffic.back();
}

const char* pickDevice(Rng& rng) {
  int roll = rng.below(100);
  return roll < 55 ? "mobile" : roll < 90 ? "desktop" : roll < 98 ? "tablet" : "other";
}

// How far a visitor who does not buy gets: most only look.
int pickAbandonedStep(Rng& rng) {
  // The shares are 55% for step 1, 20% for step 2, 10% for step 3 and 15% for step 4.
  int roll = rng.below(100);
  return roll < 55 ? 1 : roll < 75 ? 2 : roll < 85 ? 3 : 4;
}

// Visits per day by weekday (0 is Sunday): the weekend brings more.
constexpr std::array<int, 7> kVisitsByWeekday = {16, 11, 10, 11, 12, 19, 22};
constexpr std::int64_t kDay = 86400;
constexpr int kHistoryDays = 120;

class VisitWriter {
 public:
  VisitWriter(Db& db, std::int64_t org)
      : m_org(org),
        m_visit(db,
                "INSERT INTO page_visits (organizer_id, event_id, session_id, visited_at, furthest_step, device,"
                " utm_source, utm_medium, utm_campaign, utm_content, referrer_kind) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        m_attribution(db, "INSERT INTO order_attribution (order_id, visit_id) VALUES (?, ?)"),
        m_db(db) {}

  std::int64_t add(std::int64_t eventId, const std::string& session, std::int64_t at, int step, const char* device,
                   const Traffic& t) {
    auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    // The statement is prepared once and used for each visit, so it has to be reset before new
    // values are bound.
    m_visit.reset();
    m_visit
        .with(m_org, eventId, session, at, step, device, opt(t.source), opt(t.medium), opt(t.campaign), opt(t.content),
              t.referrer)
        .run();
    // Must be asked right after the insert, since another insert on this connection would change
    // the answer.
    return m_db.lastInsertId();
  }
  void attribute(std::int64_t orderId, std::int64_t visitId) {
    m_attribution.reset();
    m_attribution.with(orderId, visitId).run();
  }

 private:
  std::int64_t m_org;
  Stmt m_visit, m_attribution;
  Db& m_db;
};

std::string sessionName(std::uint64_t n) {
  char buf[24];
  // The mask keeps 48 bits, which is 12 hex digits; with "sess_" and the closing NUL that takes 18
  // of the 24 bytes.
  std::snprintf(buf, sizeof buf, "sess_%012llx", static_cast<unsigned long long>(mix64(n) & 0xffffffffffffULL));
  return buf;
}

}  // namespace

void seedAnalyticsDemo(DemoSeed& seed) {
  auto& db = seed.db;
  VisitWriter writer(db, seed.organizerId);
  // A fixed seed, so the draws do not depend on when the demo data is made.
  Rng rng(0xa11a1e7);
  std::uint64_t sessions = 0;

  // Every demo order came from a visit that reached the ticket choice shortly before it.
  {
    Stmt orders(db, "SELECT id, event_id, created_at FROM orders WHERE organizer_id = ? ORDER BY id");
    orders.with(seed.organizerId);
    while (orders.step()) {
      const auto& traffic = pickTraffic(rng);
      // Between 120 and 2519 seconds before the order, that is from 2 to just under 42 minutes.
      auto at = orders.integer(2) - 120 - rng.below(40 * 60);
      auto visit = writer.add(orders.integer(1), sessionName(++sessions), at, 4, pickDevice(rng), traffic);
      writer.attribute(orders.integer(0), visit);
    }
  }

  // Visitors who did not buy, day by day over the last months, on the published events.
  std::vector<std::int64_t> events;
  {
    Stmt published(db, "SELECT id FROM events WHERE organizer_id = ? AND is_published = 1 ORDER BY id");
    published.with(seed.organizerId);
    while (published.step()) events.push_back(published.integer(0));
  }
  // There is nothing to visit, and below(0) further down would divide by zero.
  if (events.empty()) return;
  const auto today = seed.now / kDay;
  std::optional<std::string> lastSession;
  for (std::int64_t day = today - kHistoryDays + 1; day <= today; ++day) {
    const auto weekday = static_cast<std::size_t>((day + 4) % 7);  // 1970-01-01 was a Thursday
    const int count = kVisitsByWeekday[weekday] + rng.below(5);
    for (int i = 0; i < count; ++i) {
      auto at = day * kDay + rng.below(static_cast<int>(kDay));
      // Today's draw can fall later than the present moment; such a visit is moved into the last
      // hour, so that none lies in the future.
      if (at > seed.now) at = seed.now - rng.below(3600);
      // Some visitors come back to the same page in the same session.
      auto session = lastSession && rng.below(100) < 10 ? *lastSession : sessionName(++sessions);
      // Drawn evenly among the published events, for a repeated session too.
      auto eventId = events[static_cast<std::size_t>(rng.below(static_cast<int>(events.size())))];
      writer.add(eventId, session, at, pickAbandonedStep(rng), pickDevice(rng), pickTraffic(rng));
      lastSession = session;
    }
  }
}
