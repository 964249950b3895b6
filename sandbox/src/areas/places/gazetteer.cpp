/*
 * Finds places in a fixed table by text, by type and id, or by map box. Query and place text go
 * through the same foldForSearch and words, so that case and Serbian marks make no difference to a
 * match; searchPlaces then scores, measures and sorts the matches. Results are pointers into the
 * vector gazetteer() returns, not copies, so they depend on that vector staying unchanged.
 */
#include "areas/places/gazetteer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace {

// The two-byte UTF-8 forms of the Serbian Latin letters with marks, and what they fold to.
struct Fold {
  unsigned char lead, trail;
  const char* plain;
};
constexpr Fold kFolds[] = {{0xC4, 0x8C, "c"},  {0xC4, 0x8D, "c"}, {0xC4, 0x86, "c"}, {0xC4, 0x87, "c"},
                           {0xC5, 0xA0, "s"},  {0xC5, 0xA1, "s"}, {0xC5, 0xBD, "z"}, {0xC5, 0xBE, "z"},
                           {0xC4, 0x90, "dj"}, {0xC4, 0x91, "dj"}};

std::vector<std::string> words(const std::string& folded) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : folded) {
    // Bytes from 0x80 up count as letters, which keeps UTF-8 characters that were not folded in
    // one piece. "12-a" splits into "12" and "a".
    if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80 || c == '?') {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(std::move(cur));
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// substr stops at the end of the text, so a text shorter than the prefix simply fails to match.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Haversine formula on a sphere of radius 6371 km; one degree of latitude comes to about 111.2 km.
double distanceKm(double lat1, double lng1, double lat2, double lng2) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  double dLat = (lat2 - lat1) * kRad, dLng = (lng2 - lng1) * kRad;
  double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
  return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// Where a kind ranks among equals: named places people meet at before bare streets and addresses.
int kindRank(std::string_view kind) {
  if (kind == "city") return 0;
  if (kind == "street") return 3;
  if (kind == "address") return 4;
  if (kind == "district") return 2;
  // Venues, squares, landmarks and any kind not named above share this rank, right after cities.
  return 1;
}

std::string haystack(const GazetteerPlace& p) {
  std::string text =
      std::string(p.name) + " " + p.nameEn + " " + p.street + " " + p.housenumber + " " + p.city + " " + p.district;
  // Adds foreign names of the city, so that "belgr" finds each place in Beograd.
  if (std::string_view(p.city) == "Beograd") text += " Belgrade Belgrad Belgrado";
  return foldForSearch(text);
}

}  // namespace

std::string foldForSearch(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      const Fold* hit = nullptr;
      for (const auto& f : kFolds)
        if (f.lead == c && f.trail == next) hit = &f;
      if (hit) {
        out += hit->plain;
        // The pair is consumed whole; without this step the trail byte would be copied after the
        // plain letter. "Đorđe" becomes "djordje".
        ++i;
        continue;
      }
    }
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

std::vector<const GazetteerPlace*> searchPlaces(const PlaceQuery& q) {
  auto tokens = words(foldForSearch(q.text));
  // The tokens decide whether a place matches, the whole folded text how well. For a place named
  // "Knez Mihailova", "knez" scores 2 as a prefix, while "mihailova" matches a later word and
  // scores 0 but is still listed.
  auto folded = foldForSearch(q.text);
  struct Hit {
    const GazetteerPlace* place;
    int score;
    double distance;
  };
  std::vector<Hit> hits;
  // all_of is true for an empty list, so a query without words would otherwise match the whole
  // table.
  if (tokens.empty() || q.limit <= 0) return {};
  for (const auto& p : gazetteer()) {
    auto placeWords = words(haystack(p));
    bool all = std::all_of(tokens.begin(), tokens.end(), [&](const std::string& t) {
      return std::any_of(placeWords.begin(), placeWords.end(), [&](const std::string& w) { return startsWith(w, t); });
    });
    if (!all) continue;
    int score = 0;
    for (const char* n : {p.name, p.nameEn}) {
      auto name = foldForSearch(n);
      if (name.empty()) continue;
      if (name == folded)
        score = std::max(score, 3);
      else if (startsWith(name, folded))
        score = std::max(score, 2);
    }
    double distance = 0;
    // Without a bias all distances stay 0 and do not affect the order. 1e6 km is more than any
    // distance on Earth, so places without a point come last within their score.
    if (q.bias) distance = p.hasPoint ? distanceKm(q.bias->first, q.bias->second, p.lat, p.lng) : 1e6;
    hits.push_back({&p, score, distance});
  }
  // Kind only decides when score and distance are equal; the stable sort leaves full ties in table
  // order.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.distance != b.distance) return a.distance < b.distance;
    return kindRank(a.place->kind) < kindRank(b.place->kind);
  });
  std::vector<const GazetteerPlace*> out;
  for (const auto& h : hits) {
    if (static_cast<int>(out.size()) >= q.limit) break;
    out.push_back(h.place);
  }
  return out;
}

const GazetteerPlace* findPlace(char osmType, std::int64_t id) {
  for (const auto& p : gazetteer())
    if (p.osmType == osmType && p.id == id) return &p;
  return nullptr;
}

std::vector<const GazetteerPlace*> placesInBox(const Box& box, int limit) {
  std::vector<const GazetteerPlace*> in;
  for (const auto& p : gazetteer())
    if (p.hasPoint && p.lat >= box.south && p.lat <= box.north && p.lng >= box.west && p.lng <= box.east)
      in.push_back(&p);
  std::stable_sort(in.begin(), in.end(), [](const GazetteerPlace* a, const GazetteerPlace* b) {
    return kindRank(a->kind) < kindRank(b->kind);
  });
  // Cut after sorting, so the limit drops streets and addresses first. A negative limit gives an
  // empty result.
  if (static_cast<int>(in.size()) > limit) in.resize(static_cast<std::size_t>(std::max(limit, 0)));
  return in;
}
