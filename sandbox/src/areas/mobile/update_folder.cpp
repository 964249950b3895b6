/*
 * Finds update packages in a folder by parsing file names, and resolves a requested name to a
 * path. Both routes go through parsePackageName and isPlainFile, so a name is offered and served
 * under the same rules. Nothing is cached: each call looks at the disk again.
 */
#include "areas/mobile/update_folder.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Regular files only: a link could lead out of the folder.
bool isPlainFile(const fs::path& p) {
  // symlink_status does not follow the link, so a link shows up as a link and fails the
  // regular-file test.
  std::error_code ec;
  auto st = fs::symlink_status(p, ec);
  return !ec && fs::is_regular_file(st);
}

std::optional<std::string> readSmallText(const fs::path& p, std::size_t limit) {
  if (!isPlainFile(p)) return std::nullopt;
  std::error_code ec;
  // The size is checked before reading, so an oversized file never enters memory; a failed size
  // query counts as unreadable.
  if (fs::file_size(p, ec) > limit || ec) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  auto text = s.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::optional<PackageName> parsePackageName(const std::string& name) {
  // The version part may itself hold hyphens: in "1.2.0-beta.1-linux-x86_64" the arch class allows
  // none, so the split falls at "-linux-" and the version is "1.2.0-beta.1".
  static const std::regex pattern(R"(^zentia-([0-9A-Za-z.+-]+)-(linux|darwin|windows)-([a-z0-9_]+)\.tar\.gz$)");
  std::smatch m;
  if (name.size() > 200 || !std::regex_match(name, m, pattern)) return std::nullopt;
  if (!parseSemVer(m[1].str())) return std::nullopt;
  return PackageName{m[1].str(), m[2].str(), m[3].str()};
}

std::optional<FolderPackage> newestPackage(const fs::path& dir, const std::string& target, const std::string& arch,
                                           const SemVer& current) {
  std::error_code ec;
  std::optional<FolderPackage> best;
  std::optional<SemVer> bestVersion;
  // With the error code passed, a folder that cannot be opened yields no entries, hence no
  // package, instead of throwing.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const auto name = entry.path().filename().string();
    auto parts = parsePackageName(name);
    if (!parts || parts->target != target || parts->arch != arch || !isPlainFile(entry.path())) continue;
    auto version = parseSemVer(parts->version);
    // parsePackageName has already parsed this version, so the optional holds a value here.
    if (compareSemVer(*version, current) <= 0 || (bestVersion && compareSemVer(*version, *bestVersion) <= 0)) continue;
    // An unsigned package is not offered at all.
    auto signature = readSmallText(dir / (name + ".sig"), 16 * 1024);
    if (!signature || signature->empty()) continue;
    best = FolderPackage{parts->version, name, *signature, readSmallText(dir / (name + ".notes"), 64 * 1024)};
    bestVersion = version;
  }
  return best;
}

std::optional<fs::path> packageFile(const fs::path& dir, const std::string& name) {
  // The pattern admits no slash or backslash, so the joined path stays directly inside the folder.
  if (!parsePackageName(name)) return std::nullopt;
  auto path = dir / name;
  if (!isPlainFile(path)) return std::nullopt;
  return path;
}
