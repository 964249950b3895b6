// A stand-in for the outside place-search service the venue screen talks to: search, one
// place, and the places inside a map view, answered from the built-in gazetteer as GeoJSON
// (raw bodies, not the organizer API's envelope). Every bad input is a 400, never a 500.
#include <charconv>
#include <cmath>

#include "areas/area.h"
#include "areas/places/gazetteer.h"
#include "http/api_error.h"

using nlohmann::json;

namespace {

constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 50;
constexpr int kMaxInView = 200;

std::string language(const Call& call) {
  auto lang = call.query("lang").value_or("en");
  // Unknown languages become "en". feature relies on this: it looks the language up in constant
  // JSON objects, where a missing key is undefined behavior.
  return lang == "de" || lang == "fr" || lang == "it" ? lang : "en";
}

// Absent and malformed are kept apart: nullopt lets the caller choose a default or complain, bad
// text is a 400 at once.
std::optional<double> number(const Call& call, const std::string& name) {
  auto raw = call.query(name);
  if (!raw) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
  // from_chars stops at the first character it can't use, so the end check is what refuses
  // "12abc". It also accepts "inf" and "nan", hence isfinite.
  if (raw->empty() || ec != std::errc() || end != raw->data() + raw->size() || !std::isfinite(value))
    throw ApiError(400, "bad_request", "The " + name + " parameter must be a number.");
  return value;
}

// The range is inclusive on both sides: with a limit of 90, both -90 and 90 pass.
double coordinate(const Call& call, const std::string& name, double limit) {
  auto v = number(call, name);
  if (!v) throw ApiError(400, "bad_request", "The " + name + " parameter is required.");
  if (*v < -limit || *v > limit) throw ApiError(400, "bad_request", "The " + name + " parameter is out of range.");
  return *v;
}

int limitOf(const Call& call, int fallback, int max) {
  auto v = number(call, "limit");
  if (!v) return fallback;
  // The value was read as a double, so "10.0" and "1e1" both mean 10, while 2.5 and 0 are refused.
  // The range test has to come before the cast to int.
  if (*v != std::floor(*v) || *v < 1 || *v > max)
    throw ApiError(400, "bad_request", "The limit must be a whole number from 1 to " + std::to_string(max) + ".");
  return static_cast<int>(*v);
}

// nullptr means the city keeps its local name; English and French share the last form.
const char* localCity(const std::string& city, const std::string& lang) {
  if (city != "Beograd") return nullptr;
  if (lang == "de") return "Belgrad";
  if (lang == "it") return "Belgrado";
  return "Belgrade";
}

bool inVojvodina(const std::string& city) {
  for (const char* c : {"Novi Sad", "Sremski Karlovci", "Subotica", "Zrenjanin", "Pančevo", "Sombor", "Vršac",
                        "Sremska Mitrovica", "Kikinda"})
    if (city == c) return true;
  return false;
}

// Builds one GeoJSON feature. lang must come from language(). Coordinates go out longitude first,
// as GeoJSON requires, the reverse of the latitude-first pair in PlaceQuery::bias.
json feature(const GazetteerPlace& p, const std::string& lang) {
  json props{{"osm_type", std::string(1, p.osmType)}, {"osm_id", p.id}, {"type", p.kind}, {"countrycode", "RS"}};
  auto put = [&](const char* key, const char* value) {
    // Empty table texts are left out of the properties instead of being sent as empty strings.
    if (value && *value) props[key] = value;
  };
  // The English name wins in every language; the local one is used only when there is none.
  put("name", *p.nameEn ? p.nameEn : p.name);
  put("street", p.street);
  put("housenumber", p.housenumber);
  put("postcode", p.postcode);
  std::string city = p.city;
  const char* translated = localCity(city, lang);
  put("city", translated ? translated : p.city);
  put("district", p.district);
  // The JSON library turns a braced list of pairs that start with a string into an object, so the
  // languages become keys, while the three names inside stay an array.
  static const json states{{"en", {"City of Belgrade", "Vojvodina", "Central Serbia"}},
                           {"de", {"Stadt Belgrad", "Vojvodina", "Zentralserbien"}},
                           {"fr", {"Ville de Belgrade", "Voïvodine", "Serbie centrale"}},
                           {"it", {"Città di Belgrado", "Voivodina", "Serbia centrale"}}};
  // Picks by position: Beograd is 0, a city listed in inVojvodina is 1, the rest are 2. Novi Sad
  // in German thus gives "Vojvodina". A new city in Vojvodina must be added to that list or it
  // falls under Central Serbia.
  props["state"] = states[lang][city == "Beograd" ? 0 : inVojvodina(city) ? 1 : 2];
  static const json countries{{"en", "Serbia"}, {"de", "Serbien"}, {"fr", "Serbie"}, {"it", "Serbia"}};
  props["country"] = countries[lang];
  // A place known by address only carries no point; clients must cope with that.
  json coordinates = p.hasPoint ? json::array({p.lng, p.lat}) : json::array();
  return {{"type", "Feature"}, {"geometry", {{"type", "Point"}, {"coordinates", coordinates}}}, {"properties", props}};
}

json collection(const std::vector<const GazetteerPlace*>& places, const std::string& lang) {
  json features = json::array();
  for (const auto* p : places) features.push_back(feature(*p, lang));
  return {{"type", "FeatureCollection"}, {"features", features}};
}

Reply search(Call& call) {
  PlaceQuery q;
  auto text = call.query("q").value_or("");
  auto first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
  // For " novi sad " first is 1 and last is 8, so 8 characters are kept. Blank text has no first
  // character and becomes empty, which the next line refuses.
  q.text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  if (q.text.empty()) throw ApiError(400, "bad_request", "The search text is empty.");
  if (q.text.size() > 200) throw ApiError(400, "bad_request", "The search text is too long.");
  q.lang = language(call);
  q.limit = limitOf(call, kDefaultLimit, kMaxLimit);
  bool hasLat = call.query("lat").has_value(), hasLon = call.query("lon").has_value();
  // Checked before either value is read, so a lone coordinate gets this message and is not
  // silently ignored.
  if (hasLat != hasLon) throw ApiError(400, "bad_request", "The lat and lon parameters go together.");
  if (hasLat) q.bias = std::make_pair(coordinate(call, "lat", 90), coordinate(call, "lon", 180));
  return Reply::json(200, collection(searchPlaces(q), q.lang));
}

Reply details(Call& call) {
  auto type = call.query("osm_type").value_or("");
  auto id = number(call, "osm_id");
  // The length test must pass before type[0] is read below, and the id must be present before it
  // is dereferenced.
  if (type.size() != 1 || !id || *id != std::floor(*id))
    throw ApiError(400, "bad_request", "A place is named by osm_type and a whole osm_id.");
  const auto* place = findPlace(type[0], static_cast<std::int64_t>(*id));
  if (!place) throw ApiError(404, "not_found", "No such place.");
  return Reply::json(200, feature(*place, language(call)));
}

Reply inView(Call& call) {
  // The order follows the members of Box: south, west, north, east. Braced values are evaluated
  // from left to right, so with several bad parameters the first in this order is reported.
  Box box{coordinate(call, "south", 90), coordinate(call, "west", 180), coordinate(call, "north", 90),
          coordinate(call, "east", 180)};
  // Equal edges are allowed. A view across the 180th meridian has west greater than east and is
  // refused.
  if (box.south > box.north || box.west > box.east)
    throw ApiError(400, "bad_request", "The view must have south below north and west left of east.");
  // The default here is 100, not the 10 of the text search.
  return Reply::json(200, collection(placesInBox(box, limitOf(call, 100, kMaxInView)), language(call)));
}

void registerPlacesRoutes(Router& router) {
  router.get("/places/search", Access::Public, search);
  router.get("/places/details", Access::Public, details);
  router.get("/places/in-view", Access::Public, inView);
}

}  // namespace

// A constant at namespace scope is private to its source file by default; extern makes it visible
// to the rest of the program. The handlers above have no outside name and are reached through this
// object.
extern const Area kPlacesArea{"places", registerPlacesRoutes, nullptr};
