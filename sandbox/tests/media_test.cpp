// Event media uploads: kinds decided by bytes, limits, stored names, the card order, and
// nothing left behind by a refusal.
#include <filesystem>

#include "areas/media/media_checks.h"
#include "areas/media/media_files.h"
#include "http/api_error.h"
#include "test_support.h"
#include "util/media_kind.h"

namespace {

// Writes the highest byte first, as MP4 boxes need: 1000 (0x3E8) becomes 00 00 03 E8. The string
// is built from a list of four characters, so zero bytes are kept.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// The size field counts its own 8-byte header as well as the payload: box("ftyp", "isom") is 12
// bytes long and says 12. The type must be exactly four characters, or all that follows shifts.
std::string box(const std::string& type, const std::string& payload) {
  return be32(static_cast<std::uint32_t>(8 + payload.size())) + type + payload;
}
// The smallest MP4 the checks read: a file type box and a movie header of the given length.
std::string mp4(std::uint32_t seconds, const std::string& brand = "isom") {
  // After four zero bytes and two zero times come the time scale, 1000 units a second, and the
  // length in those units; zeros fill the payload up to 100 bytes. For 12 seconds the length is
  // 12000, read back as 12000 / 1000 = 12.
  std::string mvhd =
      std::string(4, '\0') + be32(0) + be32(0) + be32(1000) + be32(seconds * 1000) + std::string(80, '\0');
  // The list of compatible brands is the same whatever brand is passed, so a "qt  " film differs
  // from an "isom" one in its main brand alone. The whole file takes 154 bytes, far below the
  // limits used in the tests.
  return box("ftyp", brand + be32(512) + "isommp41") + box("moov", box("mvhd", mvhd)) + box("mdat", "frames");
}
std::string webm(const std::string& docType = "webm") {
  // Sizes are written in the one-byte form, where the top bit is a marker and the rest is the
  // length: "webm" gives 0x84. This holds for short names only, up to 126 bytes with the element
  // around them.
  std::string docTypeElement = std::string("\x42\x82", 2) + static_cast<char>(0x80 | docType.size()) + docType;
  return std::string("\x1A\x45\xDF\xA3", 4) + static_cast<char>(0x80 | docTypeElement.size()) + docTypeElement;
}

// These samples are a signature plus filler and would not decode as pictures. The tests that
// accept them therefore rest on the leading bytes, not on a readable image.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, '\0');
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(32, 'j');
const std::string kGif = "GIF89a" + std::string(16, '\0');
const std::string kWebp = "RIFF" + be32(0) + "WEBPVP8 " + std::string(16, '\0');
const std::string kText = "Just some notes, saved as a picture by mistake.\n";

TEST(MediaKindTest, KindsAreDecidedByTheBytes) {
  struct Row {
    const char* name;
    std::string bytes;
    const char* mediaType;  // null: not a kind taken here
  };
  // The temporary vector lives until the loop ends, so the rows can be taken by reference.
  for (const auto& row : std::vector<Row>{
           {"PNG", kPng, "image/png"},
           {"JPEG", kJpeg, "image/jpeg"},
           {"GIF", kGif, "image/gif"},
           {"WebP", kWebp, "image/webp"},
           {"MP4", mp4(5), "video/mp4"},
           {"QuickTime by its brand", mp4(5, "qt  "), "video/quicktime"},
           {"QuickTime opening with its movie box", box("moov", ""), "video/quicktime"},
           {"WebM", webm(), "video/webm"},
           {"Matroska is not WebM", webm("matroska"), nullptr},
           {"HEIC is a still picture, not a film", box("ftyp", "heic" + be32(0)), nullptr},
           {"a text file", kText, nullptr},
           {"a PNG signature cut short", std::string("\x89PNG", 4), nullptr},
           {"RIFF that is not WebP", "RIFF" + be32(0) + "WAVEfmt ", nullptr},
           {"nothing", "", nullptr},
       }) {
    auto kind = sniffMedia(row.bytes);
    // A null type turns the check round: the bytes must not be recognised at all.
    if (row.mediaType)
      EXPECT_EQ(kind ? kind->mediaType : "none", row.mediaType) << row.name;
    else
      EXPECT_FALSE(kind) << row.name << " read as " << kind->mediaType;
  }
}

TEST(MediaKindTest, DurationsOfFilms) {
  // A missing duration becomes -1 and fails the comparison, instead of an empty optional being
  // read.
  EXPECT_DOUBLE_EQ(isoMediaDurationSeconds(mp4(12)).value_or(-1), 12.0);
  EXPECT_FALSE(isoMediaDurationSeconds(box("ftyp", "isom")));
  // A movie box that claims more bytes than there are is not read past the end.
  EXPECT_FALSE(isoMediaDurationSeconds(box("ftyp", "isom") + be32(4000) + "moov" + "mvhd"));
  // This sample declares no length, so there is no value to return. The upload check below lets
  // such a film pass, yet refuses an MP4 whose movie header is missing.
  EXPECT_FALSE(webmDurationSeconds(webm()));
}

TEST(MediaChecksTest, RefusalsAndTheirStatus) {
  // The values are the form field, whether films are taken, the byte limits for pictures and for
  // films, and the longest film in seconds. The rows sit close to them: 36 + 1000 bytes breaks the
  // picture limit, 154 + 5000 the film limit, and 30 s passes where 31 s does not.
  UploadRules cover{"media", true, 1000, 5000, 30};
  UploadRules picture{"image", false, 1000, 5000, 30};
  struct Row {
    const char* name;
    std::string bytes;
    const UploadRules* rules;
    int status;  // 0: accepted
  };
  for (const auto& row : std::vector<Row>{
           {"a small picture", kPng, &picture, 0},
           {"a film of 30 s", mp4(30), &cover, 0},
           {"a WebM film without a declared length", webm(), &cover, 0},
           {"an empty file", "", &picture, 422},
           {"a text file named as a picture", kText, &picture, 415},
           {"a film where pictures only are taken", mp4(3), &picture, 415},
           {"a picture over its limit", kJpeg + std::string(1000, 'x'), &cover, 413},
           {"a film over its limit", mp4(3) + std::string(5000, 'x'), &cover, 413},
           {"a film of 31 s", mp4(31), &cover, 422},
           {"an MP4 without its movie header", box("ftyp", "isom" + be32(0)), &cover, 422},
       }) {
    // Both wrong outcomes are caught. A row that should be refused but is accepted fails on its
    // status not being 0, and a row that should pass but throws fails in the handler, where the
    // error's status is compared with 0.
    try {
      auto kind = checkUpload(row.bytes, *row.rules);
      EXPECT_EQ(row.status, 0) << row.name << " accepted as " << kind.mediaType;
    } catch (const ApiError& e) {
      EXPECT_EQ(e.status, row.status) << row.name << ": " << e.what();
      // The error must be filed under the form field the file came in, so the app can show it
      // beside the right input.
      EXPECT_TRUE(e.errors.contains(row.rules->field)) << row.name;
    }
  }
}

TEST(MediaFilesTest, OnlyNamesOfItsOwnFormAreRead) {
  // Each name breaks one part of the form, which is digits, a dash, 32 lower-case hex digits and a
  // known extension. The fifth starts with a valid name, so matching only the beginning would let
  // it through.
  for (const char* name :
       {"../sandbox.db", "1-0123456789abcdef0123456789abcdef.exe", "1-0123456789ABCDEF0123456789abcdef.jpg",
        "x-0123456789abcdef0123456789abcdef.jpg", "1-0123456789abcdef0123456789abcdef.jpg/..", ""})
    EXPECT_FALSE(MediaFiles::isStoredName(name)) << name;
  EXPECT_TRUE(MediaFiles::isStoredName("12-0123456789abcdef0123456789abcdef.webm"));
}

class MediaTest : public ServiceTest {
 protected:
  // Posts one file as the demo organizer. By default the file name climbs out of its folder and
  // the type says JPEG whatever the bytes are, so a service that relied on either would be
  // noticed. When no answer comes, the failure is recorded and an empty Response is returned.
  Response upload(const std::string& path, const std::string& part, const std::string& bytes,
                  const std::string& filename = "../../etc/passwd", const std::string& type = "image/jpeg") {
    httplib::Client client("127.0.0.1", port);
    // Tens of megabytes go out in one call; on a busy machine a write can stall for seconds.
    client.set_read_timeout(30);
    client.set_write_timeout(30);
    httplib::Headers headers{{"Authorization", "Bearer " + demoToken()}};
    httplib::MultipartFormDataItems items{{part, bytes, filename, type}};
    auto res = client.Post("/api/organizer/v1" + path, headers, items);
    Response out;
    if (!res) {
      ADD_FAILURE() << "no answer: " << httplib::to_string(res.error());
      return out;
    }
    out.status = res->status;
    out.raw = res->body;
    // Parsing without exceptions gives a discarded value for a body that is not JSON. It is turned
    // into null because looking up a key in a discarded value throws.
    out.body = json::parse(res->body, nullptr, false);
    if (out.body.is_discarded()) out.body = nullptr;
    return out;
  }
  // Needs at least one event in the demo account. With none, the missing uuid is null and its
  // conversion to a string throws.
  std::string anEvent() {
    auto r = call("GET", "/events?per_page=1", "", demoToken());
    return r.body["data"][0]["uuid"];
  }
  std::filesystem::path folder() { return dir / "media" / "events"; }
  std::size_t filesStored() {
    // Iterating over a folder that does not exist throws, so a missing one counts as empty.
    if (!std::filesystem::exists(folder())) return 0;
    // Counts every entry, whatever its name, so a half-written file left by a refused upload would
    // show up too.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder()), {}));
  }
  // For a text without a slash, rfind gives npos, which wraps to 0 when 1 is added, and the whole
  // text comes back.
  static std::string nameOf(const std::string& url) { return url.substr(url.rfind('/') + 1); }
};

TEST_F(MediaTest, DescriptionImageIsStoredUnderItsOwnNameAndServedWithItsType) {
  // PNG bytes are sent under a .jpg name and a JPEG type, so the three sources disagree and the
  // answer shows which one was used.
  auto r = upload("/events/upload-description-image", "image", kPng, "../../evil.jpg", "image/jpeg");
  ASSERT_EQ(r.status, 200) << r.raw;
  auto url = r.body["file"]["url"].get<std::string>();
  EXPECT_EQ(url.find("evil"), std::string::npos) << url;
  EXPECT_NE(url.find("/api/organizer/v1/media/events/"), std::string::npos) << url;
  EXPECT_TRUE(MediaFiles::isStoredName(nameOf(url))) << url;
  EXPECT_EQ(nameOf(url).substr(nameOf(url).size() - 4), ".png") << "the bytes decide, not the name or type sent";
  auto served = call("GET", "/media/events/" + nameOf(url));
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.header("Content-Type"), "image/png");
  // Tells browsers to keep to the declared type instead of guessing one from the content.
  EXPECT_EQ(served.header("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(served.raw, kPng);
}

TEST_F(MediaTest, RefusedUploadsAre4xxAndLeaveNothingBehind) {
  auto event = anEvent();
  struct Row {
    const char* name;
    std::string path;
    std::string part;
    std::string bytes;
    int status;
  };
  // The shifts count in mebibytes: 50 << 20 is 52,428,800 bytes, and 11 << 20 is 11,534,336, just
  // past the 10 MB limit for covers. The last row sends a valid picture, so its 404 can come from
  // the event alone.
  for (const auto& row : std::vector<Row>{
           {"a text file renamed .jpg", "/events/upload-description-image", "image", kText, 415},
           {"a 50 MB picture", "/events/upload-description-image", "image", kJpeg + std::string(50 << 20, 'x'), 413},
           {"a film as a description picture", "/events/upload-description-image", "image", mp4(2), 415},
           {"a wrong part name", "/events/upload-description-image", "file", kPng, 422},
           {"an unsupported film type", "/events/" + event + "/card-videos", "media", webm("matroska"), 415},
           {"a film over 30 s", "/events/" + event + "/card-videos", "media", mp4(45), 422},
           {"a cover over 10 MB", "/events/" + event + "/card-videos", "media", kJpeg + std::string(11 << 20, 'x'),
            413},
           {"an event of nobody", "/events/00000000-0000-0000-0000-000000000000/card-videos", "media", kPng, 404},
       }) {
    auto r = upload(row.path, row.part, row.bytes);
    EXPECT_EQ(r.status, row.status) << row.name << ": " << r.raw.substr(0, 300);
    EXPECT_EQ(r.body["success"], false) << row.name;
    EXPECT_TRUE(r.body["message"].is_string() && !r.body["message"].get<std::string>().empty()) << row.name;
  }
  // Counted after all the rows, so one leftover from any of them fails the test. The next check
  // does the same for the event's list of covers.
  EXPECT_EQ(filesStored(), 0u);
  EXPECT_EQ(call("GET", "/events/" + event + "/card-videos", "", demoToken()).body["data"].size(), 0u);
}

TEST_F(MediaTest, OtherCallsKeepTheSmallBodyLimit) {
  // The name alone fills the limit and the JSON around it adds 11 bytes. The larger allowance for
  // uploads must not reach this route.
  auto r = call("PUT", "/events/" + anEvent(), "{\"name\":\"" + std::string(ServiceConfig{}.maxBodyBytes, 'a') + "\"}",
                demoToken());
  EXPECT_EQ(r.status, 413) << r.raw.substr(0, 200);
}

TEST_F(MediaTest, CardMediaUploadReorderAndDelete) {
  auto event = anEvent();
  const std::string base = "/events/" + event + "/card-videos";
  auto photo = upload(base, "media", kJpeg, "cover.jpg", "image/jpeg");
  // The film goes out under a .mov name and a generic type, yet must be recorded as video/mp4
  // further down.
  auto film = upload(base, "media", mp4(10), "clip.mov", "application/octet-stream");
  auto third = upload(base, "media", kGif, "x.gif", "image/gif");
  ASSERT_EQ(photo.status, 200) << photo.raw;
  ASSERT_EQ(film.status, 200) << film.raw;
  ASSERT_EQ(third.status, 200) << third.raw;
  EXPECT_EQ(film.body["data"]["mime_type"], "video/mp4");
  // The answer is const here, and reading a missing key of a const JSON object is undefined. The
  // status checks above must therefore stay ahead of the first use.
  auto id = [](const Response& r) { return r.body["data"]["id"].get<std::int64_t>(); };

  auto list = call("GET", base, "", demoToken()).body["data"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["id"], id(photo));
  // Positions count from 0 in upload order, so the second cover has 1.
  EXPECT_EQ(list[1]["sort_order"], 1);

  // The refused orders come first and the valid one last, since it changes what the checks below
  // expect. The row with an id twice has three entries, as many as there are covers, so comparing
  // the counts alone would not catch it.
  runCases({
      {"an id missing from the order", "PUT", base + "/reorder", json{{"ids", {id(film), id(photo)}}}.dump(), true, 422,
       "/errors/ids/0", "The order must list every cover of the event exactly once."},
      {"an id twice", "PUT", base + "/reorder", json{{"ids", {id(film), id(film), id(photo)}}}.dump(), true, 422, "",
       nullptr},
      {"not a list", "PUT", base + "/reorder", R"({"ids":"1,2"})", true, 422, "", nullptr},
      {"ids as text are read", "PUT", base + "/reorder",
       json{{"ids", {std::to_string(id(film)), id(photo), id(third)}}}.dump(), true, 200, "/data/0/id", id(film)},
  });
  auto detail = call("GET", "/events/" + event, "", demoToken()).body["data"]["card_videos"];
  ASSERT_EQ(detail.size(), 3u);
  EXPECT_EQ(detail[0]["id"], id(film)) << "the detail agrees with the list";
  EXPECT_EQ(detail[1]["id"], id(photo));

  auto filmName = nameOf(film.body["data"]["url"]);
  auto served = call("GET", "/media/events/" + filmName);
  EXPECT_EQ(served.header("Content-Type"), "video/mp4");
  auto removed = call("DELETE", base + "/" + std::to_string(id(film)), "", demoToken());
  EXPECT_EQ(removed.status, 200) << removed.raw;
  EXPECT_EQ(removed.body["data"].size(), 2u);
  // Deleting has to remove the file as well as the entry. The second delete then answers 404, and
  // two of the three files remain.
  EXPECT_FALSE(std::filesystem::exists(folder() / filmName));
  EXPECT_EQ(call("GET", "/media/events/" + filmName).status, 404);
  EXPECT_EQ(call("DELETE", base + "/" + std::to_string(id(film)), "", demoToken()).status, 404);
  EXPECT_EQ(filesStored(), 2u);
}

TEST_F(MediaTest, ServedNamesCannotLeaveTheFolder) {
  // %2F is an encoded slash, which reaches the service as part of the name. The last name is well
  // formed but was not stored, so it covers the plain missing file.
  for (const char* name : {"..%2F..%2Fsandbox.db", "1-abc.png", "1-0123456789abcdef0123456789abcdef.exe",
                           "1-0123456789abcdef0123456789abcdef.png"})
    EXPECT_EQ(call("GET", std::string("/media/events/") + name).status, 404) << name;
}

TEST_F(MediaTest, UploadsNeedASignedInOrganizer) {
  // Uses its own client because upload() adds a token to each request.
  httplib::Client client("127.0.0.1", port);
  httplib::MultipartFormDataItems items{{"image", kPng, "x.png", "image/png"}};
  auto res = client.Post("/api/organizer/v1/events/upload-description-image", items);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
  EXPECT_EQ(filesStored(), 0u);
}

}  // namespace
