// The organizer's public profile with its logo, and its tracker identifiers, under /settings.
#include <stdexcept>

#include "areas/account/account_checks.h"
#include "areas/account/logo_files.h"
#include "areas/account/profile_store.h"
#include "areas/area.h"
#include "core/organizer_scope.h"
#include "http/api_error.h"
#include "util/log.h"
#include "util/validate.h"

namespace {

// Logos are served by this service itself, at the address the client reached it by.
std::string logoBase(Call& call) {
  // The address follows the Host header, so the same logo gets a different URL for clients that
  // reach the service by different names.
  auto host = call.header("Host");
  if (host.empty()) host = "127.0.0.1";
  return "http://" + host + kApiBase + "/media/logos/";
}

Reply showProfile(Call& call) {
  return OrganizerScope::read(call, [&](OrganizerScope& s) {
    return Reply::ok(profileJson(ProfileStore(s.db()).load(s.organizerId()), logoBase(call)));
  });
}

// Shared by the Instagram and Telegram fields, which differ only in the check passed in. "@abc"
// becomes "abc" and is then judged without its "@", so it fails the Telegram minimum of four.
std::optional<std::string> optionalName(Fields& f, const std::string& field, bool (*valid)(const std::string&),
                                        const char* message) {
  auto value = f.text(field, TextRule{false, true, 0, 64});
  if (!value) return std::nullopt;
  auto name = withoutLeadingAt(*value);
  // A value made only of "@" signs counts as no name, not as an invalid one.
  if (name.empty()) return std::nullopt;
  if (!valid(name)) f.fail(field, message);
  return name;
}

// The value is returned even after a failure is recorded, so callers must go through
// throwIfInvalid before using it.
std::optional<std::string> optionalAddress(Fields& f, const std::string& field, const char* message) {
  auto value = f.text(field, TextRule{false, true, 0, 2048});
  if (value)
    if (auto problem = webAddressProblem(*value, message)) f.fail(field, *problem);
  return value;
}

Reply updateProfile(Call& call) {
  const auto& body = call.body();
  Fields f(body);
  // Built from the request body alone: nothing is merged from the stored profile, so an optional
  // contact that is absent here is saved as absent.
  OrganizerProfile next;
  next.name = f.text("name", TextRule{true, true, 1, 500}).value_or("");
  next.description = f.text("description", TextRule{false, true, 0, 500});
  next.contactUrl = optionalAddress(f, "contact_url", "Enter a URL starting with https://");
  next.contactInstagram =
      optionalName(f, "contact_instagram", isInstagramName, "Latin letters, digits and dots only (no double dots)");
  next.contactTelegram = optionalName(f, "contact_telegram", isTelegramName,
                                      "Latin letters, digits and underscores, at least 4 characters");
  next.contactTelegramChat = optionalName(f, "contact_telegram_chat", isTelegramName,
                                          "Latin letters, digits and underscores, at least 4 characters");
  next.contactYoutube = optionalAddress(f, "contact_youtube", "Enter a channel URL starting with https://");
  if (auto phone = f.text("contact_phone", TextRule{false, true, 0, 64})) {
    // Punctuation is dropped before counting: "+1 (555) 010-0000" is stored as "15550100000",
    // while "12-3" leaves three digits and fails. Text with no digits at all is an error too, not
    // an empty phone.
    auto digits = digitsOnly(*phone);
    if (digits.size() < 4 || digits.size() > 30)
      f.fail("contact_phone", "Digits only, at least 4");
    else
      next.contactPhone = digits;
  }
  // Must stay between the field checks and the write, since the failures above are only recorded
  // on f while next keeps being filled.
  f.throwIfInvalid();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    ProfileStore store(s.db());
    store.save(s.organizerId(), next, s.now());
    // The reply is loaded back from the store within the same scope, so it shows what was saved
    // rather than what was sent.
    return Reply::ok(profileJson(store.load(s.organizerId()), logoBase(call)));
  });
}

Reply uploadLogo(Call& call) {
  const auto& req = call.http();
  if (!req.is_multipart_form_data() || !req.has_file("logo"))
    throw ApiError::invalidField("logo", "Choose an image to upload.");
  const auto part = req.get_file_value("logo");
  const auto& config = call.app().config;
  if (part.content.empty()) throw ApiError::invalidField("logo", "The image file is empty.");
  // The message divides by 1 MiB in whole numbers, so a limit of 5242880 bytes reads as 5 MB.
  if (part.content.size() > config.maxLogoBytes)
    throw ApiError::invalidField(
        "logo", "The logo must not be larger than " + std::to_string(config.maxLogoBytes / (1024 * 1024)) + " MB.");
  // The extension comes from the bytes, not from the uploaded file's name or declared type. It
  // matters later, because serveLogo derives the media type from the stored name.
  auto kind = sniffImage(part.content);
  if (!kind) throw ApiError::invalidField("logo", "The file is not a JPEG, PNG, WebP or HEIC image.");

  LogoFiles files(config.mediaDir);
  std::string stored;
  try {
    // The file is stored before the database is touched, so the profile never names a logo that
    // has yet to be written.
    stored = files.store(call.principal().organizerId, part.content, kind->extension);
  } catch (const std::exception& e) {
    // The cause goes to the log only; the client gets a general message.
    logLine("error", std::string("logo upload: ") + e.what());
    throw ApiError(500, "storage_failed", "The logo could not be stored. Please try again.");
  }
  std::optional<std::string> replaced;
  Reply reply;
  try {
    reply = OrganizerScope::write(call, [&](OrganizerScope& s) {
      ProfileStore store(s.db());
      replaced = store.setLogo(s.organizerId(), stored, s.now());
      return Reply::ok(profileJson(store.load(s.organizerId()), logoBase(call)));
    });
  } catch (...) {
    // The profile update failed, so the new file has no owner and is removed before the same
    // exception goes on.
    files.remove(stored);
    throw;
  }
  // The old file goes only after the write has returned. Removing it earlier would leave the
  // profile pointing at a missing file if the write failed.
  if (replaced) files.remove(*replaced);
  return reply;
}

Reply deleteLogo(Call& call) {
  std::optional<std::string> removed;
  auto reply = OrganizerScope::write(call, [&](OrganizerScope& s) {
    ProfileStore store(s.db());
    // Setting nullopt clears the logo and hands back the previous name, if there was one; the file
    // itself is removed after the write, as in uploadLogo.
    removed = store.setLogo(s.organizerId(), std::nullopt, s.now());
    return Reply::ok(profileJson(store.load(s.organizerId()), logoBase(call)));
  });
  if (removed) LogoFiles(call.app().config.mediaDir).remove(*removed);
  return reply;
}

Reply serveLogo(Call& call) {
  auto name = call.param("name");
  auto bytes = LogoFiles(call.app().config.mediaDir).read(name);
  if (!bytes) throw ApiError::notFound("Logo not found.");
  auto reply = Reply::bytes(std::move(*bytes), LogoFiles::mediaTypeOf(name));
  // Browsers may keep a logo for a day (86400 seconds) without asking again, so changed content
  // needs a new name.
  reply.headers.emplace_back("Cache-Control", "public, max-age=86400, immutable");
  // Holds browsers to the media type sent instead of guessing one from the content.
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return reply;
}

Reply showAnalytics(Call& call) {
  return OrganizerScope::read(
      call, [](OrganizerScope& s) { return Reply::ok(ProfileStore(s.db()).analytics(s.organizerId())); });
}

Reply updateAnalytics(Call& call) {
  const auto& body = call.body();
  Fields f(body);
  nlohmann::json ids = nlohmann::json::object();
  // Walking the rule table gives ids an entry for each tracker, null where no value came, so a new
  // rule is picked up here without further code.
  for (const auto& rule : trackerRules()) {
    auto value = f.text(rule.field, TextRule{false, true, 0, 256});
    if (!value) {
      ids[rule.field] = nullptr;
      continue;
    }
    // trackerProblem applies the tracker's own limit, which is tighter than the 256 used above. A
    // failed value is still placed in ids, but throwIfInvalid stops it before saveAnalytics.
    if (auto problem = trackerProblem(rule, *value)) f.fail(rule.field, *problem);
    ids[rule.field] = *value;
  }
  f.throwIfInvalid();
  return OrganizerScope::write(call, [&](OrganizerScope& s) {
    ProfileStore store(s.db());
    store.saveAnalytics(s.organizerId(), ids, s.now());
    return Reply::ok(store.analytics(s.organizerId()));
  });
}

void registerAccountRoutes(Router& router) {
  constexpr auto org = Access::Organizer;
  router.get("/settings/profile", org, showProfile);
  router.put("/settings/profile", org, updateProfile);
  router.post("/settings/profile/logo", org, uploadLogo);
  router.del("/settings/profile/logo", org, deleteLogo);
  // Public: image elements send no bearer token. The names are unguessable.
  router.get("/media/logos/{name:[0-9]+-[0-9a-f]{32}\\.(?:png|jpg|webp|heic|heif)}", Access::Public, serveLogo);
  router.get("/settings/analytics", org, showAnalytics);
  router.put("/settings/analytics", org, updateAnalytics);
}

}  // namespace

// A const at namespace scope is local to its source file by default; extern makes it visible to
// others.
extern const Area kAccountArea{"account", registerAccountRoutes, nullptr};
