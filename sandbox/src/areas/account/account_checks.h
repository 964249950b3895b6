#pragma once
// Pure rules of the organizer's account settings: tracker identifiers, profile fields and
// the kind of an uploaded image, decided by its bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TrackerRule {
  const char* field;
  const char* pattern;  // ECMAScript regular expression over the trimmed value
  std::size_t max;
  const char* message;
};

// The seven tracker identifiers in screen order.
const std::vector<TrackerRule>& trackerRules();

// The problem of one trimmed identifier, or nullopt; the empty text is always accepted.
std::optional<std::string> trackerProblem(const TrackerRule& rule, const std::string& trimmedValue);

// Profile field rules; each answers the problem of a trimmed, non-empty value.
std::optional<std::string> webAddressProblem(const std::string& value, const char* message);
bool isInstagramName(const std::string& value);
bool isTelegramName(const std::string& value);
std::string withoutLeadingAt(std::string_view value);
std::string digitsOnly(std::string_view value);

struct ImageKind {
  std::string mediaType;
  std::string extension;
};

// JPEG, PNG, WebP or HEIC/HEIF by their leading bytes; what a client says about a file is
// not consulted.
std::optional<ImageKind> sniffImage(std::string_view bytes);
