/*
 * Parses version strings and orders them by semantic-version precedence. parseSemVer lets one
 * regular expression check the shape and then splits the prerelease at its dots; compareSemVer
 * walks the results from major down to the last identifier.
 */
#include "util/semver.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace {
bool numeric(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

std::optional<SemVer> parseSemVer(const std::string& text) {
  // Nine digits at most per number keep std::stoll from overflowing. Build metadata is matched but
  // not captured.
  static const std::regex rule(
      R"(^v?(0|[1-9][0-9]{0,8})\.(0|[1-9][0-9]{0,8})\.(0|[1-9][0-9]{0,8})(?:-([0-9A-Za-z.-]+))?(?:\+[0-9A-Za-z.-]+)?$)");
  std::smatch m;
  if (!std::regex_match(text, m, rule)) return std::nullopt;
  SemVer v{std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3]), {}};
  if (m[4].matched) {
    std::stringstream in(m[4].str());
    std::string part;
    while (std::getline(in, part, '.')) {
      if (part.empty()) return std::nullopt;
      v.prerelease.push_back(part);
    }
  }
  return v;
}

int compareSemVer(const SemVer& a, const SemVer& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // With equal numbers, the version without a prerelease is higher: 1.0.0-rc < 1.0.0.
  if (a.prerelease.empty() != b.prerelease.empty()) return a.prerelease.empty() ? 1 : -1;
  for (std::size_t i = 0; i < std::min(a.prerelease.size(), b.prerelease.size()); ++i) {
    const auto &x = a.prerelease[i], &y = b.prerelease[i];
    if (x == y) continue;
    bool nx = numeric(x), ny = numeric(y);
    // Comparing digit counts first puts "9" before "10" without converting, so long identifiers
    // cannot overflow.
    if (nx && ny) return x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : (x < y ? -1 : 1);
    if (nx != ny) return nx ? -1 : 1;
    return x < y ? -1 : 1;
  }
  // All shared identifiers are equal, so the longer list wins: alpha < alpha.1.
  if (a.prerelease.size() == b.prerelease.size()) return 0;
  return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}
