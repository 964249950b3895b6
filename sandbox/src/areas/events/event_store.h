#pragma once
// The organizer's events: the filtered list, the full record the screens read, creation,
// event-level changes, archive and duplicate. A store is bound to one organizer; every
// query filters by it, so another organizer's event is simply not found.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

enum class EventStatusFilter { All, Published, Drafts, Archive };

struct EventListQuery {
  EventStatusFilter status = EventStatusFilter::All;
  bool activeOnly = false;  // only events with a visible date still to come
  std::optional<std::string> search;
  bool sortByStart = false;
  std::int64_t page = 1;
  std::int64_t perPage = 20;
};

struct EventPage {
  nlohmann::json rows;
  std::int64_t total = 0;
};

struct NewEvent {
  std::string name;
  std::optional<std::int64_t> currencyId;
  double ticketPrice = 0;  // 0: free
  bool publish = false;
  std::vector<std::int64_t> languageIds;
  std::string timezone;
};

// Members of a partial update; only those set are written.
struct EventChanges {
  std::optional<std::string> name;
  std::optional<std::string> eventFormat;
  std::optional<std::optional<std::int64_t>> currencyId;
  std::optional<std::vector<std::int64_t>> languageIds;
  std::optional<std::optional<std::int64_t>> ageLimit;
  std::optional<bool> dogFriendly;
  std::optional<bool> publish;
  std::optional<nlohmann::json> contacts;
  std::optional<nlohmann::json> checkoutContactFields;
  std::optional<nlohmann::json> venue;  // JSON null clears it
  std::optional<std::string> description;
};

class EventStore {
 public:
  EventStore(Db& db, std::int64_t organizerId, std::int64_t now) : m_db(db), m_org(organizerId), m_now(now) {}

  EventPage list(const EventListQuery& query);
  std::optional<std::int64_t> findId(const std::string& uuid);
  // The id of the organizer's event with this uuid; 404 otherwise.
  std::int64_t requireId(const std::string& uuid);
  // As requireId, for a change: an archived event is refused with 409 event_archived, so a
  // form left open while the event was archived elsewhere learns why its save did not land.
  std::int64_t requireEditableId(const std::string& uuid);
  nlohmann::json record(std::int64_t eventId);
  std::int64_t create(const NewEvent& event);
  void update(std::int64_t eventId, const EventChanges& changes);
  void archive(std::int64_t eventId);
  // A draft copy with the same categories and settings, without dates, orders or tickets.
  std::int64_t duplicate(std::int64_t eventId);
  // Organizer totals for the dashboard.
  nlohmann::json totals(std::optional<std::int64_t> preferredCurrencyId);

 private:
  void setLanguages(std::int64_t eventId, const std::vector<std::int64_t>& ids);
  void touch(std::int64_t eventId);
  nlohmann::json stats(std::int64_t eventId, const nlohmann::json& currency);

  Db& m_db;
  std::int64_t m_org;
  std::int64_t m_now;
};

// Lookups for the event forms.
nlohmann::json eventMetadata(Db& db);
// The public page of an event.
std::string eventUrl(const std::string& slug);
// Lower-case letters and digits joined by single hyphens.
std::string slugify(const std::string& name);
