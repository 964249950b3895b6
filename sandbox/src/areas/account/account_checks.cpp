/*
 * Decides whether account settings values are acceptable and what image format some bytes hold,
 * without touching storage or the request. The problem functions return a message to show or
 * nullopt, the name checks return a bool, and the two text helpers strip input down before it is
 * checked or stored. Tracker checks are driven by a table, so a rule's limit, pattern and message
 * sit together.
 */
#include "areas/account/account_checks.h"

#include <cctype>
#include <regex>

const std::vector<TrackerRule>& trackerRules() {
  static const std::vector<TrackerRule> rules = {
      {"google_analytics_id", "^G-[A-Z0-9]+$", 20, "Measurement ID in the form G-XXXXXXXXXX from Google Analytics."},
      {"yandex_metrika_id", "^[0-9]+$", 20, "Counter number from the Yandex.Metrica dashboard (digits only)."},
      {"meta_pixel_id", "^[0-9]+$", 32, "Pixel ID from Meta Events Manager (digits only)."},
      {"tiktok_pixel_id", "^[A-Za-z0-9]+$", 32, "Pixel ID from TikTok Events Manager (letters and digits)."},
      {"linkedin_insight_tag_id", "^[0-9]+$", 32, "Partner ID from LinkedIn Campaign Manager (digits only)."},
      {"snapchat_pixel_id", "^[A-Za-z0-9-]+$", 64, "Pixel ID from Snap Ads Manager (UUID)."},
      {"twitter_pixel_id", "^[A-Za-z0-9]+$", 32, "Pixel ID from Twitter / X Ads (letters and digits)."},
  };
  return rules;
}

// Length is tested before the pattern, so an overlong value gets the length message even when its
// characters are wrong too. "G-abc" is short enough but fails the Google pattern on its lowercase
// letters.
std::optional<std::string> trackerProblem(const TrackerRule& rule, const std::string& value) {
  if (value.empty()) return std::nullopt;
  if (value.size() > rule.max) return "No more than " + std::to_string(rule.max) + " characters.";
  if (!std::regex_match(value, std::regex(rule.pattern))) return std::string(rule.message);
  return std::nullopt;
}

std::optional<std::string> webAddressProblem(const std::string& value, const char* message) {
  static const std::regex scheme("^https?://\\S", std::regex::icase);
  if (value.size() > 2048 || !std::regex_search(value, scheme)) return std::string(message);
  return std::nullopt;
}

bool isInstagramName(const std::string& value) {
  // 1 to 30 letters, digits, underscores and dots, starting with no dot; no ".." and no final dot.
  static const std::regex name("^[A-Za-z0-9_][A-Za-z0-9_.]{0,29}$");
  // The pattern goes first because it rules out an empty string, on which back() would be
  // undefined. "a..b" and "ab." match it and are refused by the later tests.
  return std::regex_match(value, name) && value.find("..") == std::string::npos && value.back() != '.';
}

bool isTelegramName(const std::string& value) {
  static const std::regex name("^[A-Za-z0-9_]{4,}$");
  return std::regex_match(value, name);
}

std::string withoutLeadingAt(std::string_view value) {
  // Strips every leading "@", so "@@name" gives "name" and "@@" gives an empty string.
  auto first = value.find_first_not_of('@');
  return first == std::string_view::npos ? std::string() : std::string(value.substr(first));
}

std::string digitsOnly(std::string_view value) {
  std::string out;
  for (char c : value)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::optional<ImageKind> sniffImage(std::string_view b) {
  auto starts = [&](std::size_t at, std::string_view magic) {
    // The size test must come first: substr throws when its start lies past the end.
    return b.size() >= at + magic.size() && b.substr(at, magic.size()) == magic;
  };
  if (starts(0, "\x89PNG\r\n\x1a\n")) return ImageKind{"image/png", "png"};
  if (starts(0, "\xFF\xD8\xFF")) return ImageKind{"image/jpeg", "jpg"};
  // Bytes 4 to 7 hold the RIFF chunk size, which varies, so they are skipped.
  if (starts(0, "RIFF") && starts(8, "WEBP")) return ImageKind{"image/webp", "webp"};
  // The first four bytes are the box size; the major brand follows "ftyp" at offset 8 and alone
  // picks between HEIC and HEIF.
  if (starts(4, "ftyp")) {
    for (std::string_view brand : {"heic", "heix", "hevc", "heim", "heis"})
      if (starts(8, brand)) return ImageKind{"image/heic", "heic"};
    for (std::string_view brand : {"mif1", "msf1", "heif"})
      if (starts(8, brand)) return ImageKind{"image/heif", "heif"};
  }
  return std::nullopt;
}
