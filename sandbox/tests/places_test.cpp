// Places: the gazetteer's search (matching, language, location bias, limits and refusals),
// one place, the places inside a map view, and the venue the event update stores.
#include "areas/places/gazetteer.h"
#include "test_support.h"

namespace {

// The fixture sends requests to the service and checks status codes and parts of the JSON answers,
// many of them in tables handed to runCases. Searches, single places and map views are asked
// without a token, while the event requests carry the demo token. The venue tests take an event
// from firstEventUuid(), PUT a venue to it and examine the answer. One test makes no request and
// walks gazetteer() directly, so it checks the place data itself.
class PlacesTest : public ServiceTest {
 protected:
  // Takes the uuid from a one-item page, so the demo account must own at least one event. The
  // status check is EXPECT because ASSERT macros need a function returning void. After a failed
  // request the code therefore goes on, and get<std::string>() throws if the uuid is not a string,
  // which still fails the test.
  std::string firstEventUuid() {
    auto r = call("GET", "/events?per_page=1", "", demoToken());
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"][0]["uuid"].get<std::string>();
  }
};

TEST_F(PlacesTest, SearchMatchesNamesAndAddresses) {
  // The expected value is looked up by a path into the answer, where /features/0 is the top match,
  // so these rows also pin the ranking. Coordinates follow GeoJSON: index 0 is the longitude,
  // 20.46118 for Hotel Moskva, and index 1 the latitude. A place without a point keeps its
  // geometry but has an empty coordinates list.
  runCases({
      {"a venue by the start of its name", "GET", "/places/search?q=hotel%20mos", "", false, 200,
       "/features/0/properties/name", "Hotel Moskva"},
      {"the point is longitude first", "GET", "/places/search?q=hotel%20moskva", "", false, 200,
       "/features/0/geometry/coordinates/0", 20.46118},
      {"words in any order", "GET", "/places/search?q=moskva%20hotel", "", false, 200, "/features/0/properties/name",
       "Hotel Moskva"},
      {"marks on letters are optional", "GET", "/places/search?q=dorcol%20platz", "", false, 200,
       "/features/0/properties/name", "Dorćol Platz"},
      {"case does not matter", "GET", "/places/search?q=KALEMEGDAN%20PARK", "", false, 200,
       "/features/0/properties/name", "Kalemegdan Park"},
      {"an address by street and number", "GET", "/places/search?q=cetinjska%2015", "", false, 200,
       "/features/0/properties/housenumber", "15"},
      {"the ids the client builds its key from", "GET", "/places/search?q=hotel%20moskva", "", false, 200,
       "/features/0/properties/osm_type", "W"},
      {"nothing found is an empty list", "GET", "/places/search?q=zzzzqq", "", false, 200, "/features", json::array()},
      {"every word must match", "GET", "/places/search?q=moskva%20zzz", "", false, 200, "/features", json::array()},
      {"a place known by address only has no point", "GET", "/places/search?q=novi%20koncertni", "", false, 200,
       "/features/0/geometry/coordinates", json::array()},
      {"no token needed", "GET", "/places/search?q=slavija", "", false, 200, "/type", "FeatureCollection"},
  });
  // The table has already shown that this query's first match has house number 15. What is added
  // here is that the name key is absent altogether, not present with an empty or null value.
  auto bare = call("GET", "/places/search?q=cetinjska%2015");
  EXPECT_FALSE(bare.body["features"][0]["properties"].contains("name")) << "a bare address has no name";
}

TEST_F(PlacesTest, SearchSpeaksTheAskedLanguage) {
  // The same query is repeated with a different lang, so a change in city or country comes from
  // the language and not from the match. A code the service does not know, such as ru, falls back
  // to English instead of being refused. The English name finds the theatre too, so matching is
  // not tied to the local name.
  runCases({
      {"english by default", "GET", "/places/search?q=narodno%20pozoriste", "", false, 200,
       "/features/0/properties/city", "Belgrade"},
      {"german city", "GET", "/places/search?q=narodno%20pozoriste&lang=de", "", false, 200,
       "/features/0/properties/city", "Belgrad"},
      {"italian country", "GET", "/places/search?q=narodno%20pozoriste&lang=it", "", false, 200,
       "/features/0/properties/country", "Serbia"},
      {"french country", "GET", "/places/search?q=narodno%20pozoriste&lang=fr", "", false, 200,
       "/features/0/properties/country", "Serbie"},
      {"an unknown language is english", "GET", "/places/search?q=narodno%20pozoriste&lang=ru", "", false, 200,
       "/features/0/properties/country", "Serbia"},
      {"the english name is found too", "GET", "/places/search?q=national%20theatre", "", false, 200,
       "/features/0/properties/street", "Francuska"},
      {"the country code", "GET", "/places/search?q=slavija", "", false, 200, "/features/0/properties/countrycode",
       "RS"},
  });
}

TEST_F(PlacesTest, LocationBiasPutsTheNearerPlaceFirst) {
  // "Bulevar oslobođenja" and "Dunavska" are streets in both Belgrade and Novi Sad.
  runCases({
      {"near Novi Sad", "GET", "/places/search?q=dunavska&lat=45.2551&lon=19.8452", "", false, 200,
       "/features/0/properties/city", "Novi Sad"},
      {"near Belgrade", "GET", "/places/search?q=dunavska&lat=44.8176&lon=20.4569", "", false, 200,
       "/features/0/properties/city", "Belgrade"},
      {"near Novi Sad, other street", "GET", "/places/search?q=bulevar%20oslobodjenja&lat=45.25&lon=19.84", "", false,
       200, "/features/0/properties/city", "Novi Sad"},
      {"near Belgrade, other street", "GET", "/places/search?q=bulevar%20oslobodjenja&lat=44.8&lon=20.46", "", false,
       200, "/features/0/properties/city", "Belgrade"},
  });
}

TEST_F(PlacesTest, SearchLimitsAndRefusals) {
  auto ten = call("GET", "/places/search?q=beograd");
  EXPECT_EQ(ten.body["features"].size(), 10u) << "ten by default";
  auto three = call("GET", "/places/search?q=beograd&limit=3");
  EXPECT_EQ(three.body["features"].size(), 3u);
  // This needs at least 50 gazetteer places that match "beograd", so removing Belgrade entries can
  // break it even when the limit still works. It also shows that 50 itself is accepted, while the
  // table below refuses 51.
  auto fifty = call("GET", "/places/search?q=beograd&limit=50");
  EXPECT_EQ(fifty.body["features"].size(), 50u);
  // The rows about limits and coordinates use the valid text "ab", so the 400 can come from
  // nothing but the parameter under test. Bad values are refused, not clamped or replaced by the
  // default of ten. A lone latitude is refused as well, because a bias point needs both halves.
  runCases({
      {"no text", "GET", "/places/search", "", false, 400, "/message", "The search text is empty."},
      {"blank text", "GET", "/places/search?q=%20%20", "", false, 400, "/message", "The search text is empty."},
      {"limit zero", "GET", "/places/search?q=ab&limit=0", "", false, 400, "", nullptr},
      {"limit above fifty", "GET", "/places/search?q=ab&limit=51", "", false, 400, "", nullptr},
      {"limit not whole", "GET", "/places/search?q=ab&limit=2.5", "", false, 400, "", nullptr},
      {"limit not a number", "GET", "/places/search?q=ab&limit=ten", "", false, 400, "", nullptr},
      {"latitude out of range", "GET", "/places/search?q=ab&lat=91&lon=20", "", false, 400, "", nullptr},
      {"longitude out of range", "GET", "/places/search?q=ab&lat=44&lon=-181", "", false, 400, "", nullptr},
      {"latitude with a comma", "GET", "/places/search?q=ab&lat=44,5&lon=20", "", false, 400, "", nullptr},
      {"latitude not finite", "GET", "/places/search?q=ab&lat=nan&lon=20", "", false, 400, "", nullptr},
      {"latitude without longitude", "GET", "/places/search?q=ab&lat=44", "", false, 400, "", nullptr},
      {"a very long text", "GET", "/places/search?q=" + std::string(201, 'a'), "", false, 400, "", nullptr},
  });
}

TEST_F(PlacesTest, OnePlaceAndThePlacesOfAView) {
  // A well-formed id that matches nothing gives 404, while a malformed id or a missing type gives
  // 400. A view follows the same split: an area without places is a normal 200 with an empty list,
  // but south 45 above north 44, or a missing edge, is a bad request.
  runCases({
      {"one place", "GET", "/places/details?osm_type=W&osm_id=1014", "", false, 200, "/properties/name",
       "Hotel Moskva"},
      {"unknown place", "GET", "/places/details?osm_type=W&osm_id=1", "", false, 404, "", nullptr},
      {"malformed id", "GET", "/places/details?osm_type=W&osm_id=x", "", false, 400, "", nullptr},
      {"no type", "GET", "/places/details?osm_id=1014", "", false, 400, "", nullptr},
      {"the old town's view", "GET", "/places/in-view?south=44.81&west=20.45&north=44.825&east=20.47&limit=1", "",
       false, 200, "/features/0/type", "Feature"},
      {"an empty view", "GET", "/places/in-view?south=10&west=10&north=10.1&east=10.1", "", false, 200, "/features",
       json::array()},
      {"an upside-down view", "GET", "/places/in-view?south=45&west=20&north=44&east=21", "", false, 400, "", nullptr},
      {"a view without its east", "GET", "/places/in-view?south=44&west=20&north=45", "", false, 400, "", nullptr},
  });
  auto view = call("GET", "/places/in-view?south=44.81&west=20.45&north=44.825&east=20.47");
  ASSERT_EQ(view.status, 200);
  // Without a limit a view returns more than the ten places a search gives by default. The check
  // also keeps the loop below from passing on an empty list.
  EXPECT_GT(view.body["features"].size(), 20u);
  for (const auto& f : view.body["features"]) {
    // The longitude comes first in the pair. The bounds are inclusive, so a place lying exactly on
    // an edge of the view is accepted.
    double lng = f["geometry"]["coordinates"][0], lat = f["geometry"]["coordinates"][1];
    EXPECT_TRUE(lat >= 44.81 && lat <= 44.825 && lng >= 20.45 && lng <= 20.47) << f.dump();
  }
}

TEST_F(PlacesTest, EveryGazetteerPlaceIsWellFormed) {
  // Uniqueness is by type and number together, because OpenStreetMap numbers its nodes, ways and
  // relations separately. Two entries may share a number if their types differ.
  std::set<std::pair<char, std::int64_t>> ids;
  for (const auto& p : gazetteer()) {
    EXPECT_TRUE(ids.insert({p.osmType, p.id}).second) << "duplicate id " << p.id;
    // Both fields are dereferenced to see whether the first character is the terminator, so an
    // entry must use an empty string, not a null pointer, for a missing name or street.
    EXPECT_TRUE(*p.name || *p.street) << p.id << " has neither a name nor a street";
    if (p.hasPoint) {
      // Serbia's bounding box: a swapped or mistyped point falls outside it.
      EXPECT_TRUE(p.lat > 42.2 && p.lat < 46.2 && p.lng > 18.8 && p.lng < 23.1) << p.id;
    }
  }
  EXPECT_GE(gazetteer().size(), 200u);
  // Folding lowers the case, drops the marks and writes đ as two letters, so the result can be
  // longer than the input: the seven letters of "Đinđića" become the nine of "djindjica".
  EXPECT_EQ(foldForSearch("Đinđića Čačak Šabac Žabalj"), "djindjica cacak sabac zabalj");
}

TEST_F(PlacesTest, EventUpdateStoresTheWholeVenue) {
  auto uuid = firstEventUuid();
  // The place_id joins the provider, the type and the number of the place that the details test
  // reads as W and 1014.
  json venue{{"place_id", "osm:W:1014"},
             {"name", "Hotel Moskva"},
             {"formatted_address", "Terazije, 20, 11000, Belgrade, City of Belgrade, Serbia"},
             {"address_line", "Terazije, 20"},
             {"city", "Belgrade"},
             {"region", "City of Belgrade"},
             {"postal_code", "11000"},
             {"country", "Serbia"},
             {"country_code", "RS"},
             {"lat", 44.812974},
             {"lng", 20.461183},
             {"map_provider", "osm"},
             {"meeting_point_note", "At the main entrance"}};
  auto r = callJson("PUT", "/events/" + uuid, {{"venue", venue}}, demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  // The whole object is compared, so a field that is lost, added or altered on the way fails the
  // test. The country code is the one difference allowed.
  auto expected = venue;
  expected["country_code"] = "rs";  // stored in lower case
  EXPECT_EQ(r.body["data"]["venue"], expected);
  // A separate GET shows that the venue was stored and not merely echoed by the PUT. The event's
  // place must also take its name from the new venue.
  auto again = call("GET", "/events/" + uuid, "", demoToken());
  EXPECT_EQ(again.body["data"]["venue"], expected);
  EXPECT_EQ(again.body["data"]["place"]["name"], "Hotel Moskva");

  // An explicit null removes the venue.
  auto cleared = callJson("PUT", "/events/" + uuid, {{"venue", nullptr}}, demoToken());
  ASSERT_EQ(cleared.status, 200) << cleared.raw;
  EXPECT_TRUE(cleared.body["data"]["venue"].is_null());
}

TEST_F(PlacesTest, EventUpdateRefusesABadVenue) {
  auto uuid = firstEventUuid();
  // Builds a request from a valid venue with the given fields laid over it, so a row shows just
  // what it changes. update() keeps a null as a value instead of deleting the key. Setting the
  // name to null therefore leaves this venue with neither name nor address.
  auto body = [](json change) {
    json venue{{"name", "Hall"}, {"lat", 44.8}, {"lng", 20.4}};
    venue.update(change);
    return json{{"venue", venue}}.dump();
  };
  auto path = "/events/" + uuid;
  // Errors are keyed by a flat name with a dot, such as "venue.lat", not by nested objects. The
  // 1e400 row is written as raw text because a double ends near 1.8e308; parsing fails there,
  // giving 400 before field checks could give 422. The last row sets the limits themselves, -90
  // and 180, against the refused 180.01.
  runCases({
      {"latitude above 90", "PUT", path, body({{"lat", 90.5}}), true, 422, "/errors/venue.lat", nullptr},
      {"latitude below -90", "PUT", path, body({{"lat", -91}}), true, 422, "/errors/venue.lat", nullptr},
      {"longitude above 180", "PUT", path, body({{"lng", 180.01}}), true, 422, "/errors/venue.lng", nullptr},
      {"longitude below -180", "PUT", path, body({{"lng", -200}}), true, 422, "/errors/venue.lng", nullptr},
      {"latitude as text", "PUT", path, body({{"lat", "44,5"}}), true, 422, "/errors/venue.lat", nullptr},
      {"longitude as a list", "PUT", path, body({{"lng", json::array({20})}}), true, 422, "/errors/venue.lng", nullptr},
      {"latitude too large to hold is not JSON", "PUT", path, R"({"venue":{"name":"Hall","lat":1e400,"lng":20}})", true,
       400, "", nullptr},
      {"neither name nor address", "PUT", path, body({{"name", nullptr}}), true, 422, "/errors/venue.name", nullptr},
      {"unknown map provider", "PUT", path, body({{"map_provider", "bing"}}), true, 422, "/errors/venue.map_provider",
       nullptr},
      {"country code of three letters", "PUT", path, body({{"country_code", "srb"}}), true, 422,
       "/errors/venue.country_code", nullptr},
      {"venue as text", "PUT", path, R"({"venue":"Hall"})", true, 422, "/errors/venue", nullptr},
      {"the edges are fine", "PUT", path, body({{"lat", -90}, {"lng", 180}}), true, 200, "/data/venue/lng", 180},
  });
}

}  // namespace
