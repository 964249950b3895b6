// The organizer profile with its logo, and the tracker identifiers.
#include <filesystem>

#include "areas/account/account_checks.h"
#include "test_support.h"

namespace {

// Adds the logo helpers to the service fixture: one sends a multipart upload as the demo account,
// the other picks the stored file's name out of the reply.
class AccountTest : public ServiceTest {
 protected:
  // Builds its own httplib request because a logo travels as multipart form data. File name, media
  // type and part name are free parameters, so a test can make them disagree with the bytes.
  Response upload(const std::string& bytes, const std::string& filename, const std::string& type,
                  const std::string& part = "logo") {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers{{"Authorization", "Bearer " + demoToken()}};
    httplib::MultipartFormDataItems items{{part, bytes, filename, type}};
    auto res = client.Post("/api/organizer/v1/settings/profile/logo", headers, items);
    Response out;
    // With no reply at all, a default Response goes back and the test's own status check judges
    // it.
    if (!res) return out;
    out.status = res->status;
    out.raw = res->body;
    // Parsing with exceptions off yields a discarded value for text that is not JSON. It is
    // replaced by null, while raw keeps the original body for failure messages.
    out.body = json::parse(res->body, nullptr, false);
    if (out.body.is_discarded()) out.body = nullptr;
    return out;
  }
  std::string logoName(const Response& r) {
    auto url = r.body["data"]["logo"]["url_1x"].get<std::string>();
    // Keeps what follows the last slash, which is both the file name on disk and the last part of
    // the media address.
    return url.substr(url.rfind('/') + 1);
  }
};

// Just a PNG signature and filler, not a decodable picture; the tests depend on the leading bytes
// alone. The explicit length fixes how many bytes of the literal are taken.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, '\0');
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(32, 'j');

// The rows share one profile and build on each other: after the refused updates a GET expects the
// demo name still in place, and the last row expects the name that the accepted updates sent.
TEST_F(AccountTest, ProfileFieldsFollowTheirRules) {
  const std::string path = "/settings/profile";
  // Starts from a valid name, which every update needs, and lays the case's fields over it. A case
  // that passes "name" itself replaces the valid one, as the 501-character row does.
  auto body = [](const json& over) {
    json b = {{"name", "Zentia Events"}};
    b.update(over);
    return b.dump();
  };
  // Columns are label, method, path, body, whether a token is sent, expected status, JSON pointer
  // into the reply and the value expected there. The phone row shows normalising: "+381 (11)
  // 123-45" is stored as "3811112345".
  runCases({
      {"demo profile", "GET", path, "", true, 200, "/data/name", "Zentia Demo Events"},
      {"no logo yet", "GET", path, "", true, 200, "/data/logo", nullptr},
      {"without token", "GET", path, "", false, 401, "/success", false},
      {"name required", "PUT", path, R"({"name":"  "})", true, 422, "/errors/name", nullptr},
      {"name too long", "PUT", path, body({{"name", std::string(501, 'a')}}), true, 422, "/errors/name", nullptr},
      {"website without scheme", "PUT", path, body({{"contact_url", "example.com"}}), true, 422,
       "/errors/contact_url/0", "Enter a URL starting with https://"},
      {"instagram with double dot", "PUT", path, body({{"contact_instagram", "a..b"}}), true, 422,
       "/errors/contact_instagram", nullptr},
      {"instagram ending in a dot", "PUT", path, body({{"contact_instagram", "ab."}}), true, 422,
       "/errors/contact_instagram", nullptr},
      {"telegram too short", "PUT", path, body({{"contact_telegram", "@abc"}}), true, 422, "/errors/contact_telegram",
       nullptr},
      {"phone too short", "PUT", path, body({{"contact_phone", "+1 2"}}), true, 422, "/errors/contact_phone", nullptr},
      {"refusals changed nothing", "GET", path, "", true, 200, "/data/name", "Zentia Demo Events"},
      {"instagram loses its @", "PUT", path, body({{"contact_instagram", "@zentia.events"}}), true, 200,
       "/data/contact_instagram", "zentia.events"},
      {"phone keeps digits only", "PUT", path, body({{"contact_phone", "+381 (11) 123-45"}}), true, 200,
       "/data/contact_phone", "3811112345"},
      {"http is accepted", "PUT", path, body({{"contact_url", "http://zentia.example"}}), true, 200,
       "/data/contact_url", "http://zentia.example"},
      {"blank optional fields are null", "PUT", path, body({{"description", "   "}}), true, 200, "/data/description",
       nullptr},
      {"the name is the organizer's", "GET", "/auth/me", "", true, 200, "/data/organizer/name", "Zentia Events"},
  });
}

TEST_F(AccountTest, LogoKindIsDecidedByItsBytes) {
  // The name and the media type both claim PNG, yet the GIF bytes decide and the upload is
  // refused.
  auto r = upload("GIF89a not allowed", "logo.png", "image/png");
  EXPECT_EQ(r.status, 422) << r.raw;
  EXPECT_EQ(r.body["errors"]["logo"][0], "The file is not a JPEG, PNG, WebP or HEIC image.");

  // The reverse case: JPEG bytes under a misleading type and a name with path parts. The upload
  // succeeds, and the stored name must take ".jpg" from the content and nothing from the name
  // sent.
  r = upload(kJpeg, "../../etc/passwd", "text/plain");
  ASSERT_EQ(r.status, 200) << r.raw;
  auto name = logoName(r);
  EXPECT_NE(name.find(".jpg"), std::string::npos) << name;
  EXPECT_EQ(name.find("passwd"), std::string::npos);

  auto served = call("GET", "/media/logos/" + name);
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.header("Content-Type"), "image/jpeg");
  // The served bytes must equal the upload, so a service that re-encoded logos would fail here.
  EXPECT_EQ(served.raw, kJpeg);
  EXPECT_TRUE(std::filesystem::exists(dir / "media" / "logos" / name));
}

TEST_F(AccountTest, ReplacingAndRemovingTheLogoDeletesTheOldFile) {
  auto first = upload(kPng, "a.png", "image/png");
  ASSERT_EQ(first.status, 200) << first.raw;
  // The first name has to be read before the second upload, since later replies describe the new
  // logo.
  auto firstName = logoName(first);
  auto second = upload(kJpeg, "b.jpg", "image/jpeg");
  ASSERT_EQ(second.status, 200);
  auto secondName = logoName(second);
  // The replaced file must be gone both from the folder and over HTTP.
  EXPECT_FALSE(std::filesystem::exists(dir / "media" / "logos" / firstName));
  EXPECT_EQ(call("GET", "/media/logos/" + firstName).status, 404);

  auto removed = call("DELETE", "/settings/profile/logo", "", demoToken());
  EXPECT_EQ(removed.status, 200);
  EXPECT_TRUE(removed.body["data"]["logo"].is_null());
  EXPECT_FALSE(std::filesystem::exists(dir / "media" / "logos" / secondName));
}

// Each refusal must be reported under "logo", even when the part sent was called "image", because
// the error names the field that was expected.
TEST_F(AccountTest, LogoUploadRefusals) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string part;
  };
  // The oversized row begins with a valid PNG signature, so its kind is not the reason for
  // refusal. Its size is 8 + 10,485,760 bytes, 8 more than 10 MB.
  for (const auto& row : std::vector<Row>{
           {"an empty file", "", "logo"},
           {"a part of another name", kPng, "image"},
           {"a file over 10 MB", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(10 * 1024 * 1024, 'x'), "logo"},
       }) {
    auto r = upload(row.bytes, "x.png", "image/png", row.part);
    EXPECT_EQ(r.status, 422) << row.name << ": " << r.raw;
    EXPECT_TRUE(r.body["errors"].contains("logo")) << row.name;
  }
}

TEST_F(AccountTest, ServedNamesCannotLeaveTheLogoFolder) {
  // Three shapes of bad name: an encoded slash that would climb to the parent folder, an
  // identifier that is too short, and a full 32-digit one with an extension that is no image type.
  for (const char* name : {"..%2Fsandbox.db", "1-abc.png", "1-0123456789abcdef0123456789abcdef.exe"})
    EXPECT_EQ(call("GET", std::string("/media/logos/") + name).status, 404) << name;
}

TEST_F(AccountTest, TrackerIdentifiers) {
  const std::string path = "/settings/analytics";
  // Order matters here too: the "blanks saved as null" row reads what the "saved trimmed" row
  // wrote, where meta_pixel_id held only spaces.
  runCases({
      {"all empty at first", "GET", path, "", true, 200, "/data/google_analytics_id", nullptr},
      {"lower-case Google prefix", "PUT", path, R"({"google_analytics_id":"g-AB12"})", true, 422,
       "/errors/google_analytics_id/0", "Measurement ID in the form G-XXXXXXXXXX from Google Analytics."},
      {"Metrica too long", "PUT", path, R"({"yandex_metrika_id":"123456789012345678901"})", true, 422,
       "/errors/yandex_metrika_id", nullptr},
      {"saved trimmed", "PUT", path, R"({"google_analytics_id":" G-AB12CD34EF ","meta_pixel_id":"   "})", true, 200,
       "/data/google_analytics_id", "G-AB12CD34EF"},
      {"blanks saved as null", "GET", path, "", true, 200, "/data/meta_pixel_id", nullptr},
      {"snapchat uuid", "PUT", path, R"({"snapchat_pixel_id":"12345678-1234-1234-1234-123456789012"})", true, 200,
       "/data/snapchat_pixel_id", "12345678-1234-1234-1234-123456789012"},
  });
}

// Calls sniffImage directly and needs no running service, hence TEST without the fixture.
TEST(AccountChecks, ImagesAreKnownByTheirBytes) {
  struct Row {
    const char* name;
    std::string bytes;
    const char* type;  // nullptr: not an image this service takes
  };
  // The WebP, HEIC and HEIF samples contain NUL bytes, so their lengths are given; without them
  // the HEIC string would end up empty. Their literals are also split after \x18, because the "f"
  // of "ftyp" is a hex digit and would be absorbed into the escape.
  for (const auto& row : std::vector<Row>{
           {"png", kPng, "image/png"},
           {"jpeg", kJpeg, "image/jpeg"},
           {"webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
           {"heic",
            std::string("\0\0\0\x18"
                        "ftypheic",
                        12),
            "image/heic"},
           {"heif",
            std::string("\0\0\0\x18"
                        "ftypmif1",
                        12),
            "image/heif"},
           {"gif", "GIF89a", nullptr},
           {"svg text", "<svg xmlns='http://www.w3.org/2000/svg'/>", nullptr},
           {"truncated png", std::string("\x89PNG", 4), nullptr},
       }) {
    auto kind = sniffImage(row.bytes);
    // A null type means the bytes must not be recognised. For the others, "none" stands in when
    // nothing was found, so a miss fails the comparison instead of reading an empty result.
    if (row.type)
      EXPECT_EQ(kind ? kind->mediaType : "none", row.type) << row.name;
    else
      EXPECT_FALSE(kind) << row.name;
  }
}

}  // namespace
