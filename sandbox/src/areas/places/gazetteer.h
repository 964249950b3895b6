#pragma once
// The built-in gazetteer: real places of the demo's cities with their true points, searched
// by name and address. Pure functions over a fixed table; the routes only adapt them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GazetteerPlace {
  char osmType;             // 'N' node, 'W' way
  std::int64_t id;          // unique within the gazetteer, not an id of any outside map database
  const char* name;         // local name (Serbian, Latin script); empty for a bare address
  const char* nameEn;       // English name, or empty when the local one is used everywhere
  const char* street;       // empty when none
  const char* housenumber;  // empty when none
  const char* postcode;     // empty when none
  const char* city;         // local city name
  const char* district;     // empty when none
  const char* kind;         // venue, street, square, landmark, city, ...
  bool hasPoint;            // a few entries are known by address only
  double lat, lng;
};

const std::vector<GazetteerPlace>& gazetteer();

struct PlaceQuery {
  std::string text;  // trimmed, at least 2 characters
  std::string lang;  // en, de, fr or it
  int limit = 10;
  std::optional<std::pair<double, double>> bias;  // lat, lng
};

// Places whose every word of the query starts a word of their name or address, best first:
// a name that starts with the query, then nearer to the bias point, then by name.
std::vector<const GazetteerPlace*> searchPlaces(const PlaceQuery& q);

const GazetteerPlace* findPlace(char osmType, std::int64_t id);

struct Box {
  double south, west, north, east;
};
// Places with a point inside the box, landmarks and venues before streets, at most `limit`.
std::vector<const GazetteerPlace*> placesInBox(const Box& box, int limit);

// Lower case with the Serbian Latin letters folded to plain ones, so "Dorcol" finds "Dorćol".
std::string foldForSearch(const std::string& text);
