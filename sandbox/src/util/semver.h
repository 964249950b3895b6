#pragma once
// Semantic-version order: MAJOR.MINOR.PATCH with an optional -prerelease (lower than the
// release) and ignored +build metadata.
#include <optional>
#include <string>
#include <vector>

struct SemVer {
  long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;
};

std::optional<SemVer> parseSemVer(const std::string& text);
// Negative, zero or positive like strcmp.
int compareSemVer(const SemVer& a, const SemVer& b);
