// The demo organizer: contents, determinism and idempotence.
#include "core/demo_seed.h"
#include "db/migrations.h"
#include "test_support.h"

namespace {

// Checks the demo data with SQL on the database the fixture has seeded, and on further database
// files that a test seeds for itself in the fixture's directory. Those files need their migrations
// before the seed. Dates are judged by the test clock, which also drives the seeding, so the
// results do not depend on the day of the run. The last test signs in through the service to show
// that the seeded account works.
class SeedTest : public ServiceTest {
 protected:
  std::int64_t count(const std::string& sql) {
    Stmt s(db(), sql);
    s.step();
    return s.integer(0);
  }
};

TEST_F(SeedTest, DemoHoldsEveryStateTheScreensShow) {
  auto now = std::to_string(kTestStart);
  struct Row {
    const char* what;
    std::string sql;
  };
  // At least one row per state is enough; exact numbers are left free to change. An event counts
  // as past when it has no date after now, which is also true of an event with no dates at all.
  for (const auto& row : std::vector<Row>{
           {"published upcoming event",
            "SELECT count(*) FROM events e WHERE is_published = 1 AND archived_at IS NULL AND "
            "EXISTS (SELECT 1 FROM event_dates d WHERE d.event_id = e.id AND d.date_start > " +
                now + ")"},
           {"published past event",
            "SELECT count(*) FROM events e WHERE is_published = 1 AND NOT EXISTS (SELECT 1 FROM "
            "event_dates d WHERE d.event_id = e.id AND d.date_start > " +
                now + ")"},
           {"draft", "SELECT count(*) FROM events WHERE is_published = 0 AND archived_at IS NULL"},
           {"archived", "SELECT count(*) FROM events WHERE archived_at IS NOT NULL"},
           {"online event", "SELECT count(*) FROM events WHERE event_format = 'online'"},
           {"system category per event", "SELECT count(*) FROM ticket_categories WHERE is_system = 1"},
           {"paid orders", "SELECT count(*) FROM orders WHERE status_id = 2"},
           {"unpaid orders", "SELECT count(*) FROM orders WHERE status_id IN (1, 5)"},
           {"refunded orders", "SELECT count(*) FROM orders WHERE status_id = 4"},
           {"tickets without order", "SELECT count(*) FROM tickets WHERE order_id IS NULL"},
           {"tickets waiting for their payment",
            "SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id"
            " WHERE o.status_id IN (1, 5) AND t.is_cancelled = 0"},
           {"date not on sale yet", "SELECT count(*) FROM event_dates WHERE visible = 0 AND date_start > " + now},
           {"checked-in tickets", "SELECT count(*) FROM checkins"},
           {"buyers", "SELECT count(*) FROM buyers"},
       }) {
    EXPECT_GT(count(row.sql), 0) << row.what;
  }
  // Equal totals stand for one system category per event.
  EXPECT_EQ(count("SELECT count(*) FROM events"), count("SELECT count(*) FROM ticket_categories WHERE is_system = 1"));
  // Everything belongs to the demo organizer.
  EXPECT_EQ(
      count("SELECT count(*) FROM orders o JOIN events e ON e.id = o.event_id WHERE o.organizer_id <> e.organizer_id"),
      0);
  // Refunded and cancelled orders never leave a valid ticket behind.
  EXPECT_EQ(count("SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id WHERE o.status_id IN (3, 4) AND "
                  "t.is_cancelled = 0"),
            0);
  // The festival's ticket count follows the size given to the seed, here 40.
  EXPECT_EQ(
      count("SELECT count(*) FROM tickets t JOIN events e ON e.id = t.event_id WHERE e.name = 'Summer Sound Festival'"),
      40);
}

TEST_F(SeedTest, SeedingAgainLeavesTheDataAlone) {
  auto before = count("SELECT count(*) FROM tickets");
  // The same e-mail finds the existing organizer, so its id comes back and created is false. The
  // counts that follow show that no second organizer or ticket was added.
  auto again = seedDemo(db(), clock, SeedOptions{kDemoEmail, kDemoPassword, 40, PasswordCost::Minimal});
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.organizerId, service->seedResult().organizerId);
  EXPECT_EQ(count("SELECT count(*) FROM tickets"), before);
  EXPECT_EQ(count("SELECT count(*) FROM organizers"), 1);
}

TEST_F(SeedTest, SameClockGivesTheSameDemo) {
  // Joins the rows into one string in ticket order, so a changed value, an extra row or another
  // order of creation makes a difference. The left join keeps tickets without an order; such a
  // ticket adds its event uuid, its code, "-" and "0;".
  auto signature = [](Db& d) {
    std::string all;
    Stmt s(d,
           "SELECT e.uuid, t.code, coalesce(o.signature, '-'), coalesce(o.status_id, 0) FROM tickets t JOIN events e"
           " ON e.id = t.event_id LEFT JOIN orders o ON o.id = t.order_id ORDER BY t.id");
    while (s.step()) all += s.text(0) + s.text(1) + s.text(2) + std::to_string(s.integer(3)) + ";";
    return all;
  };
  Db other((dir / "other.db").string());
  applyMigrations(other);
  // The clock and the options have to match those of the fixture, the size of 40 included, or the
  // two strings would differ for that reason alone.
  seedDemo(other, clock, SeedOptions{kDemoEmail, kDemoPassword, 40, PasswordCost::Minimal});
  EXPECT_EQ(signature(other), signature(db()));
}

TEST_F(SeedTest, ScaleSetsTheLargeEventAndCodesStayUnique) {
  Db big((dir / "big.db").string());
  applyMigrations(big);
  auto result = seedDemo(big, clock, SeedOptions{kDemoEmail, kDemoPassword, 5000, PasswordCost::Minimal});
  EXPECT_TRUE(result.created);
  // Reads both numbers in one pass. If two festival tickets shared a code, the distinct count
  // would drop to 4999 while the row count stayed at 5000.
  Stmt s(big,
         "SELECT count(*), count(DISTINCT t.code) FROM tickets t JOIN events e ON e.id = t.event_id"
         " WHERE e.name = 'Summer Sound Festival'");
  s.step();
  EXPECT_EQ(s.integer(0), 5000);
  EXPECT_EQ(s.integer(1), 5000);
}

TEST_F(SeedTest, DemoAccountSignsIn) {
  // Goes through the real login route, so the stored password must verify even with the minimal
  // cost used for seeding in tests.
  auto r = callJson("POST", "/auth/login", json{{"email", kDemoEmail}, {"password", kDemoPassword}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body["data"]["organizer"]["id"], service->seedResult().organizerId);
}

}  // namespace
