#pragma once
// The photos and films of an event's card, and the pictures uploaded for descriptions.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/db.h"

// An event's card media as the API answers them, in their order: id, url, mime_type, sort_order.
nlohmann::json cardMediaJson(Db& db, std::int64_t eventId);

struct NewCardMedia {
  std::string fileName;
  std::string url;
  std::string mimeType;
  std::int64_t byteSize = 0;
};

class CardMediaStore {
 public:
  CardMediaStore(Db& db, std::int64_t eventId) : m_db(db), m_event(eventId) {}

  std::int64_t count();
  // Appended after the last item; answers the new row as the API shows it.
  nlohmann::json add(const NewCardMedia& media, std::int64_t now);
  // The given ids, which must be exactly the event's ids, become the order. Throws a 422
  // otherwise: a list from a stale screen must not drop or duplicate items.
  void reorder(const std::vector<std::int64_t>& ids);
  // Answers the removed item's file name; throws 404 for an id of another event.
  std::string remove(std::int64_t mediaId);

 private:
  std::vector<std::int64_t> ids();
  Db& m_db;
  std::int64_t m_event;
};

void recordDescriptionImage(Db& db, std::int64_t organizerId, const NewCardMedia& image, std::int64_t now);
