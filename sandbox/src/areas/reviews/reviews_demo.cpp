/*
 * Fills the reviews table for one organizer from a fixed table of sample rows. Each row is matched
 * to an event by name, given times counted back from the seed's own clock, and inserted through
 * one prepared statement used again for the next row. The events must already be stored when this
 * runs, because a name that finds none leaves its review without an event.
 */
#include "areas/reviews/reviews_demo.h"

#include <optional>
#include <string>

namespace {

// Rows are filled by position, so a new field belongs at the end, with a default. A row with a
// response but no rejection must still spell out both rejection fields as null to reach it.
struct DemoReview {
  const char* event;  // name of a demo event, or null for a review of no event
  const char* customer;
  double rating;
  const char* status;
  const char* comment;
  const char* improvement;
  int hoursAgo;
  const char* rejectionReason = nullptr;
  const char* rejectionComment = nullptr;
  const char* response = nullptr;
};

// Besides the usual rows, one has no customer and one has no event, so screens meet both gaps.
const DemoReview kReviews[] = {
    {"Jazz Evening at the Fortress", "Marko Nikolić", 5, "moderated",
     "Unforgettable evening! The sound under the fortress walls was magical.", nullptr, 3},
    {"Jazz Evening at the Fortress", "Елена Смирнова", 4, "moderated",
     "Отличный концерт, но очередь на входе была слишком длинной.", "Откройте больше входов.", 9},
    {"Jazz Evening at the Fortress", "Jovana Stojanović", 2, "moderated",
     "Muzika odlična, ali ozvučenje je kasnilo pola sata.", "Bolja organizacija tehnike.", 20},
    {"Tech Meetup Belgrade", nullptr, 3, "moderated", "Talks were fine, the room was too hot.", nullptr, 30},
    {"Tech Meetup Belgrade", "Lukas Bauer", 5, "moderated", "Sehr gut organisiert, tolle Vorträge und nette Leute.",
     nullptr, 40},
    {"Jazz Evening at the Fortress", "Ivana Đorđević", 5, "published",
     "Najlepše veče ovog leta. Vidimo se sledeće godine!", nullptr, 50, nullptr, nullptr,
     "Hvala vam, Ivana! Radujemo se ponovnom susretu."},
    {"Jazz Evening at the Fortress", "Peter Wright", 4, "published", "Great musicians and a lovely venue.",
     "More seating near the stage.", 70},
    {"Tech Meetup Belgrade", "Алексей Иванов", 5, "published", "Лучший митап в городе, спасибо организаторам!", nullptr,
     90, nullptr, nullptr, "Спасибо, Алексей! Ждём вас на следующей встрече."},
    {"Online Photography Masterclass", "Sara Kovač", 3, "published", "Useful tips, but the stream froze twice.",
     "A more stable stream.", 120},
    {"Summer Sound Festival", "Nemanja Pavlović", 4, "published", "Jedva čekam festival, prodaja karata je bila laka.",
     nullptr, 150},
    {"Jazz Evening at the Fortress", "Olga Petrova", 1, "published", "Too crowded, I could barely see the stage.",
     "Sell fewer tickets.", 200, nullptr, nullptr,
     "We're sorry to hear that, Olga. We'll limit the capacity next time."},
    {"Tech Meetup Belgrade", "Buy cheap followers", 1, "rejected", "Visit our site for cheap followers!!!", nullptr,
     220, "spam", "Advertising link."},
    {"Jazz Evening at the Fortress", "Dragan Ilić", 1, "rejected", "Ovo je najgore, organizatori su idioti.", nullptr,
     260, "insult", nullptr},
    {nullptr, "Maja Popović", 4, "hidden", "Good service overall.", nullptr, 300},
};

}  // namespace

void seedReviewsDemo(DemoSeed& seed) {
  Stmt event(seed.db, "SELECT id FROM events WHERE organizer_id = ? AND name = ?");
  Stmt add(seed.db,
           "INSERT INTO reviews (organizer_id, event_id, customer_name, rating, status, comment, improvement,"
           " created_at, rejection_reason, rejection_comment, organizer_response, organizer_responded_at)"
           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Building a std::string from a null pointer is undefined, so null becomes an empty optional
  // first.
  auto opt = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
  for (const auto& r : kReviews) {
    std::optional<std::int64_t> eventId;
    if (r.event) {
      // The id is copied out before the reset, which frees the statement for the next row's name.
      event.with(seed.organizerId, r.event);
      if (event.step()) eventId = event.integer(0);
      event.reset();
    }
    // The 64-bit factor makes the whole product 64-bit. A review 3 hours old is stored at now -
    // 10800.
    auto createdAt = seed.now - r.hoursAgo * std::int64_t{3600};
    std::optional<std::int64_t> respondedAt;
    // The reply comes six hours after the review, so an answered row needs hoursAgo of at least 6
    // to keep its reply out of the future. The review 50 hours old is answered 44 hours ago.
    if (r.response) respondedAt = createdAt + 6 * 3600;
    add.with(seed.organizerId, eventId, opt(r.customer), r.rating, r.status, opt(r.comment), opt(r.improvement),
             createdAt, opt(r.rejectionReason), opt(r.rejectionComment), opt(r.response), respondedAt)
        .run();
    add.reset();
  }
}
