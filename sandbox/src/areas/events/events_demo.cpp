// The demo organizer's events: dates, ticket categories, buyers, orders, tickets and
// admissions, from fixed plans and one seeded sequence per event, so the same options always
// give the same codes.
#include "areas/events/events_demo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/business_constants.h"
#include "util/time_format.h"

namespace {

using nlohmann::json;

// splitmix64's finaliser: a bijection on 64-bit values, so distinct inputs give distinct
// codes and signatures without any uniqueness check.
std::uint64_t mix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Deterministic pseudo-random sequence for the demo's choices.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t next() { return mix64(m_state++); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t m_state;
};

constexpr int kNamedBuyers = 120;
// Events with more tickets than this get buyers of their own (see addEvent).
constexpr std::int64_t kScaledFrom = 2000;

// Index of the first door ticket of an event; random tickets stay far below it.
constexpr std::uint64_t kDoorCodeBase = 1u << 30;

std::string ticketCode(std::uint64_t eventId, std::uint64_t index) {
  static const char* alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  auto v = mix64((eventId << 32) | index);
  std::string code = "ZT";
  for (int i = 0; i < 13; ++i, v >>= 5) code += alphabet[v & 31];
  return code;
}

std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string uuidFor(std::uint64_t organizerId, std::uint64_t n) {
  auto a = hex16(mix64(organizerId * 1000003 + n)), b = hex16(mix64(~(organizerId * 1000003 + n)));
  // Shaped as a version-4 UUID.
  return a.substr(0, 8) + "-" + a.substr(8, 4) + "-4" + a.substr(13, 3) + "-a" + b.substr(1, 3) + "-" + b.substr(4, 12);
}

struct CategoryPlan {
  const char* key;
  const char* name;
  std::optional<double> price;  // nullopt: free
  std::optional<int> quantity;  // nullopt: unlimited
  const char* color;
  bool system;
};

// A ticket with a fixed state and a known code, so the door can be tried end to end.
struct DoorTicket {
  int orderStatus;  // 0: issued without an order
  bool checkedIn;
};

struct EventPlan {
  const char* name;
  bool published;
  bool archived;
  const char* format;
  std::vector<std::pair<std::int64_t, std::int64_t>> dates;  // start and length, seconds from the anchor
  std::vector<CategoryPlan> categories;
  std::int64_t tickets;
  int checkedInPercent;  // of tickets with a paid order or none
  int withoutOrderPercent;
  std::int64_t currencyId;
  const char* place;
  bool datesVisible = true;  // hidden dates are announced but not on sale
  std::vector<DoorTicket> door = {};
};

const std::array<const char*, 16> kFirstNames = {"Ana",   "Marko", "Jelena", "Nikola", "Milica", "Stefan",
                                                 "Ivana", "Luka",  "Olga",   "Dmitry", "Sara",   "Petar",
                                                 "Maria", "John",  "Elena",  "Vuk"};
const std::array<const char*, 12> kLastNames = {"Petrović", "Jovanović", "Nikolić", "Ilić",  "Smirnova",   "Ivanov",
                                                "Marković", "Đorđević",  "Smith",   "Popov", "Stojanović", "Kovač"};

class DemoWriter {
 public:
  DemoWriter(Db& db, std::int64_t organizerId, std::int64_t now)
      : m_db(db),
        m_org(organizerId),
        m_now(now),
        m_event(db,
                "INSERT INTO events (uuid, organizer_id, name, is_published, archived_at, event_format, age_limit,"
                " dog_friendly, is_international, currency_id, default_price_euro_cent, description, contacts,"
                " checkout_contact_fields, venue, place_name, city_name, timezone, slug, created_at, updated_at)"
                " VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'Europe/Belgrade', ?, ?, ?)"),
        m_language(db, "INSERT INTO event_languages (event_id, language_id) VALUES (?, ?)"),
        m_date(db,
               "INSERT INTO event_dates (event_id, name, date_start, date_end, capacity, visible) VALUES (?, ?, ?, ?, "
               "?, ?)"),
        m_category(db,
                   "INSERT INTO ticket_categories (event_id, key, name, price, quantity, color, is_system, sort_order)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        m_buyer(db,
                "INSERT INTO buyers (organizer_id, participant_key, name, email, phone, created_at) VALUES (?, ?, ?, "
                "?, ?, ?)"),
        m_order(db,
                "INSERT INTO orders (organizer_id, event_id, buyer_id, signature, number, status_id, payment_method,"
                " amount_total, currency_id, created_at, paid_at, refunded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)"),
        m_item(db,
               "INSERT INTO order_items (order_id, category_id, event_date_id, name, price, quantity, type)"
               " VALUES (?, ?, ?, ?, ?, ?, 'EventCalendar')"),
        m_ticket(db,
                 "INSERT INTO tickets (event_id, event_date_id, category_id, order_id, order_item_id, code, price,"
                 " is_cancelled, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        m_checkin(db, "INSERT INTO checkins (ticket_id, checked_in_at, source) VALUES (?, ?, 'online')") {
    createBuyers(kNamedBuyers);
  }

  void addEvent(const EventPlan& plan, std::int64_t anchor, Rng& rng) {
    ++m_events;
    json venue = nullptr;
    if (std::string(plan.format) == "offline")
      venue = {{"place_id", nullptr},
               {"name", plan.place},
               {"formatted_address", std::string(plan.place) + ", Belgrade, Serbia"},
               {"address_line", plan.place},
               {"city", "Belgrade"},
               {"region", "Belgrade"},
               {"postal_code", "11000"},
               {"country", "Serbia"},
               {"country_code", "rs"},
               {"lat", 44.8176},
               {"lng", 20.4569},
               {"map_provider", "osm"},
               {"meeting_point_note", nullptr}};
    json contacts{{"email", "hello@zentia.test"}, {"phone", "+381601234567"}, {"website", "https://zentia.test"},
                  {"telegram", nullptr},          {"instagram", nullptr},     {"phone_viber", false},
                  {"phone_whatsapp", true}};
    json checkout{{"full_name", "required"}, {"phone", "optional"}, {"telegram_username", "off"}};
    auto firstPrice = plan.categories.front().price.value_or(0);
    std::string slug;
    for (const char* c = plan.name; *c; ++c)
      slug += std::isalnum(static_cast<unsigned char>(*c)) ? std::tolower(*c) : '-';
    m_event.reset();
    m_event
        .with(uuidFor(m_org, m_events), m_org, plan.name, plan.published,
              plan.archived ? std::optional<std::int64_t>(anchor - 86400) : std::nullopt, plan.format, plan.currencyId,
              static_cast<std::int64_t>(firstPrice * 100), nullptr, contacts.dump(), checkout.dump(),
              venue.is_null() ? std::optional<std::string>() : std::optional<std::string>(venue.dump()),
              venue.is_null() ? std::optional<std::string>() : std::optional<std::string>(plan.place),
              venue.is_null() ? std::optional<std::string>() : std::optional<std::string>("Belgrade"), slug,
              m_now - 30 * 86400, m_now)
        .run();
    auto eventId = m_db.lastInsertId();
    for (std::int64_t lang : {1, 3}) {
      m_language.reset();
      m_language.with(eventId, lang).run();
    }

    std::vector<std::int64_t> dateIds;
    for (const auto& [start, length] : plan.dates) {
      m_date.reset();
      m_date.with(eventId, nullptr, anchor + start, anchor + start + length, nullptr, plan.datesVisible).run();
      dateIds.push_back(m_db.lastInsertId());
    }
    std::vector<std::int64_t> categoryIds;
    int sort = 0;
    for (const auto& c : plan.categories) {
      m_category.reset();
      m_category.with(eventId, c.key, c.name, c.price, c.quantity, c.color, c.system, sort++).run();
      categoryIds.push_back(m_db.lastInsertId());
    }

    std::int64_t made = 0;
    std::uint64_t codeIndex = 0;
    // Sales run up to the event's first date (or today, whichever comes first).
    const auto salesEnd = std::min(m_now, anchor + plan.dates.front().first);
    // When and how orders were paid is drawn from a second sequence, so the draws that decide
    // each ticket's date, category and state stay as they have always been: journeys and
    // guides pick demo tickets by their order.
    Rng shape(0x5a1e5ULL + static_cast<std::uint64_t>(m_events));
    int todayOrders = 0;
    // A large event (a --scale run) sells to a crowd of its own, about one buyer per three
    // tickets, so its participants list has the size its tickets suggest; at the usual sizes
    // every event draws from the same named buyers as always.
    if (plan.tickets > kScaledFrom)
      createBuyers(static_cast<int>(plan.tickets / 3) - static_cast<int>(m_buyers.size()));
    const int pool = plan.tickets > kScaledFrom ? static_cast<int>(m_buyers.size()) : kNamedBuyers;
    // The door tickets are part of the planned count, so --scale stays the exact size.
    const auto target = std::max<std::int64_t>(0, plan.tickets - static_cast<std::int64_t>(plan.door.size()));
    while (made < target) {
      auto dateIdx = rng.below(static_cast<int>(dateIds.size()));
      auto catIdx = rng.below(static_cast<int>(categoryIds.size()));
      const auto& cat = plan.categories[static_cast<std::size_t>(catIdx)];
      auto price = cat.price.value_or(0);
      // A few orders of each running sale are from today, so "today" is never empty.
      const bool today = salesEnd == m_now && todayOrders < 3;
      rng.below(20 * 86400);  // the moment's former draw, kept for the sequence
      auto createdAt =
          today ? std::max(startOfUtcDay(m_now), m_now - 3600 * (1 + todayOrders++)) : saleMoment(salesEnd, shape);
      bool withoutOrder = rng.below(100) < plan.withoutOrderPercent;
      if (withoutOrder) {
        addTicket(eventId, dateIds[dateIdx], categoryIds[catIdx], std::nullopt, std::nullopt,
                  ticketCode(eventId, codeIndex++), cat.price, false, createdAt, plan, rng, true);
        ++made;
        continue;
      }
      auto quantity = std::min<std::int64_t>(1 + rng.below(4), target - made);
      int statusRoll = rng.below(100);
      int status = statusRoll < 78   ? kOrderPaid
                   : statusRoll < 86 ? kOrderPending
                   : statusRoll < 92 ? kOrderRefunded
                   : statusRoll < 96 ? kOrderCancelled
                                     : kOrderAwaitingManualPayment;
      const auto buyer = m_buyers[static_cast<std::size_t>(rng.below(pool))];
      ++m_orders;
      m_order.reset();
      m_order
          .with(m_org, eventId, buyer, "ord_" + hex16(mix64(0x5eedULL << 40 | static_cast<std::uint64_t>(m_orders))),
                std::to_string(100000 + m_orders), status, paymentMethodFor(status, shape),
                price * static_cast<double>(quantity), plan.currencyId, createdAt,
                status == kOrderPaid || status == kOrderRefunded ? std::optional<std::int64_t>(createdAt + 60)
                                                                 : std::nullopt,
                status == kOrderRefunded ? std::optional<std::int64_t>(createdAt + 86400) : std::nullopt)
          .run();
      auto orderId = m_db.lastInsertId();
      m_item.reset();
      m_item.with(orderId, categoryIds[catIdx], dateIds[dateIdx], cat.name, price, quantity).run();
      auto itemId = m_db.lastInsertId();
      // Every order holds its tickets: an unpaid order's tickets wait for the payment, and a
      // refunded or cancelled order keeps them cancelled.
      for (std::int64_t q = 0; q < quantity; ++q)
        addTicket(eventId, dateIds[dateIdx], categoryIds[catIdx], orderId, itemId, ticketCode(eventId, codeIndex++),
                  cat.price, status == kOrderCancelled || status == kOrderRefunded, createdAt, plan, rng,
                  status == kOrderPaid);
      made += quantity;
    }
    addDoorTickets(eventId, dateIds.front(), categoryIds.front(), plan);
  }

  std::int64_t events() const { return m_events; }
  std::int64_t orders() const { return m_orders; }
  std::int64_t tickets() const { return m_tickets; }

 private:
  // A moment in the 120 days before the end of sales, weighted by the week: weekends sell about
  // twice as much as a weekday, and the last weeks more than the first.
  static std::int64_t saleMoment(std::int64_t salesEnd, Rng& rng) {
    constexpr int kWindowDays = 120;
    // Weights by weekday, Monday first.
    static constexpr std::array<int, 7> kWeekday = {4, 4, 5, 5, 7, 9, 8};
    const auto lastDay = startOfUtcDay(salesEnd - 1);
    while (true) {
      const int back = std::min(rng.below(kWindowDays), rng.below(kWindowDays));  // nearer days more often
      const auto day = lastDay - static_cast<std::int64_t>(back) * 86400;
      const auto weekday = static_cast<std::size_t>(((day / 86400) % 7 + 3) % 7);  // 1970-01-01 was a Thursday
      if (rng.below(9) >= kWeekday[weekday]) continue;
      // Daytime and evening, when people buy.
      const auto at = day + 8 * 3600 + rng.below(15 * 3600);
      if (at < salesEnd) return at;
    }
  }

  static const char* paymentMethodFor(int status, Rng& rng) {
    if (status == kOrderAwaitingManualPayment) return rng.below(3) == 0 ? "invoice" : "bank_transfer";
    const int roll = rng.below(100);
    return roll < 70 ? "card" : roll < 85 ? "bank_transfer" : roll < 95 ? "cash" : "invoice";
  }

  void createBuyers(int count) {
    const int first = static_cast<int>(m_buyers.size());
    for (int i = first; i < first + count; ++i) {
      std::string first = kFirstNames[static_cast<std::size_t>(i) % kFirstNames.size()];
      std::string last = kLastNames[static_cast<std::size_t>(i + i / 16) % kLastNames.size()];
      std::string email = "buyer" + std::to_string(i + 1) + "@example.com";
      char phone[32];
      std::snprintf(phone, sizeof phone, "+38160%07d", 1000000 + i * 7919 % 8999999);
      m_buyer.reset();
      m_buyer.with(m_org, email, first + " " + last, email, phone, m_now - 60 * 86400).run();
      m_buyers.push_back(m_db.lastInsertId());
    }
  }

  // Door tickets live in their own code range (see ticketCode), apart from the random ones.
  void addDoorTickets(std::int64_t eventId, std::int64_t dateId, std::int64_t categoryId, const EventPlan& plan) {
    const auto& cat = plan.categories.front();
    auto createdAt = m_now - 2 * 86400;
    for (std::size_t k = 0; k < plan.door.size(); ++k) {
      const auto& door = plan.door[k];
      std::optional<std::int64_t> orderId, itemId;
      if (door.orderStatus != 0) {
        ++m_orders;
        auto status = door.orderStatus;
        m_order.reset();
        m_order
            .with(m_org, eventId, m_buyers[k % m_buyers.size()],
                  "ord_" + hex16(mix64(0x5eedULL << 40 | static_cast<std::uint64_t>(m_orders))),
                  std::to_string(100000 + m_orders), status,
                  status == kOrderAwaitingManualPayment ? "bank_transfer" : "card", cat.price.value_or(0),
                  plan.currencyId, createdAt,
                  status == kOrderPaid || status == kOrderRefunded ? std::optional<std::int64_t>(createdAt + 60)
                                                                   : std::nullopt,
                  status == kOrderRefunded ? std::optional<std::int64_t>(createdAt + 3600) : std::nullopt)
            .run();
        orderId = m_db.lastInsertId();
        m_item.reset();
        m_item.with(*orderId, categoryId, dateId, cat.name, cat.price.value_or(0), 1).run();
        itemId = m_db.lastInsertId();
      }
      m_ticket.reset();
      m_ticket
          .with(eventId, dateId, categoryId, orderId, itemId, ticketCode(eventId, kDoorCodeBase + k), cat.price,
                door.orderStatus == kOrderCancelled || door.orderStatus == kOrderRefunded, createdAt)
          .run();
      ++m_tickets;
      if (door.checkedIn) {
        m_checkin.reset();
        m_checkin.with(m_db.lastInsertId(), m_now - 1800).run();
      }
    }
  }

  void addTicket(std::int64_t eventId, std::int64_t dateId, std::int64_t categoryId,
                 std::optional<std::int64_t> orderId, std::optional<std::int64_t> itemId, const std::string& code,
                 std::optional<double> price, bool cancelled, std::int64_t createdAt, const EventPlan& plan, Rng& rng,
                 bool mayCheckIn) {
    m_ticket.reset();
    m_ticket.with(eventId, dateId, categoryId, orderId, itemId, code, price, cancelled, createdAt).run();
    ++m_tickets;
    if (mayCheckIn && rng.below(100) < plan.checkedInPercent) {
      auto ticketId = m_db.lastInsertId();
      m_checkin.reset();
      m_checkin.with(ticketId, std::min(m_now, createdAt + 3600 + rng.below(86400))).run();
    }
  }

  Db& m_db;
  std::int64_t m_org;
  std::int64_t m_now;
  std::int64_t m_events = 0, m_orders = 0, m_tickets = 0;
  std::vector<std::int64_t> m_buyers;
  Stmt m_event, m_language, m_date, m_category, m_buyer, m_order, m_item, m_ticket, m_checkin;
};

constexpr std::int64_t kHour = 3600, kDay = 86400;

}  // namespace

void seedEventsDemo(DemoSeed& seed) {
  auto& db = seed.db;
  const auto& options = seed.options;
  auto now = seed.now;
  auto organizerId = seed.organizerId;
  auto anchor = startOfUtcDay(now);

  const std::vector<CategoryPlan> festival = {{"standard", "Standard", 25.0, std::nullopt, "#185FA5", true},
                                              {"vip", "VIP", 80.0, 500, "#A51858", false},
                                              {"early-bird", "Early bird", 18.0, 300, "#18A55E", false}};
  const std::vector<CategoryPlan> meetup = {{"standard", "Standard", 10.0, std::nullopt, "#185FA5", true},
                                            {"student", "Student", 5.0, 50, "#E0A100", false}};
  const std::vector<CategoryPlan> meetupLimited = {{"standard", "Standard", 10.0, 80, "#185FA5", true},
                                                   {"student", "Student", 5.0, 50, "#E0A100", false}};
  // At the door of the meetup: five valid paid tickets, one used, one refunded, one of each
  // unpaid kind, one cancelled, and two issued without an order (one used).
  const std::vector<DoorTicket> meetupDoor = {
      {kOrderPaid, false}, {kOrderPaid, false}, {kOrderPaid, false},      {kOrderPaid, false},
      {kOrderPaid, false}, {kOrderPaid, true},  {kOrderRefunded, false},  {kOrderPending, false},
      {0, false},          {0, true},           {kOrderCancelled, false}, {kOrderAwaitingManualPayment, false}};
  const std::vector<CategoryPlan> free = {{"standard", "Free entry", std::nullopt, std::nullopt, "#185FA5", true}};

  const std::vector<EventPlan> events = {
      {"Summer Sound Festival",
       true,
       false,
       "offline",
       {{20 * kDay + 18 * kHour, 6 * kHour}, {21 * kDay + 18 * kHour, 6 * kHour}},
       festival,
       options.largeEventTickets,
       5,
       3,
       1,
       "Ušće Park",
       true,
       {{kOrderPaid, false}}},
      {"Tech Meetup Belgrade",
       true,
       false,
       "offline",
       {{18 * kHour, 3 * kHour}, {7 * kDay + 18 * kHour, 3 * kHour}},
       meetupLimited,
       60,
       30,
       15,
       1,
       "Startit Centar",
       true,
       meetupDoor},
      {"Online Photography Masterclass",
       true,
       false,
       "online",
       {{10 * kDay + 17 * kHour, 2 * kHour}},
       free,
       40,
       0,
       0,
       3,
       ""},
      {"Jazz Evening at the Fortress",
       true,
       false,
       "offline",
       {{-10 * kDay + 20 * kHour, 3 * kHour}},
       meetup,
       80,
       70,
       5,
       3,
       "Kalemegdan Fortress"},
      {"Autumn Design Workshop",
       false,
       false,
       "offline",
       {{45 * kDay + 10 * kHour, 8 * kHour}},
       meetup,
       0,
       0,
       0,
       1,
       "Dorćol Platz"},
      {"Winter Gala 2024",
       false,
       true,
       "offline",
       {{-120 * kDay + 19 * kHour, 5 * kHour}},
       festival,
       30,
       80,
       0,
       1,
       "Hotel Moskva"},
      // Announced with a date whose sales have not opened yet.
      {"Film Night Premiere",
       true,
       false,
       "offline",
       {{12 * kDay + 20 * kHour, 3 * kHour}},
       free,
       0,
       0,
       0,
       1,
       "Dom Omladine",
       false},
  };
  DemoWriter writer(db, organizerId, now);
  // One sequence per event: the tickets of the small events stay the same whatever the
  // size of the large one.
  for (std::size_t i = 0; i < events.size(); ++i) {
    Rng rng(20240601 + i);
    writer.addEvent(events[i], anchor, rng);
  }
  seed.result.events += writer.events();
  seed.result.orders += writer.orders();
  seed.result.tickets += writer.tickets();
}
