/*
 * Keeps logo images as files in one folder under the media folder. store makes up the file name
 * and hands it back for the caller to keep; read and remove check a given name with isStoredName
 * before it becomes part of a path. An extension the pattern does not list would give a name that
 * read refuses.
 */
#include "areas/account/logo_files.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "util/crypto.h"

namespace fs = std::filesystem;

// The whole name must match, which leaves no room for a slash or "..", so an accepted name stays
// within the folder.
bool LogoFiles::isStoredName(const std::string& name) {
  static const std::regex pattern("^[0-9]+-[0-9a-f]{32}\\.(png|jpg|webp|heic|heif)$");
  return std::regex_match(name, pattern);
}

std::string LogoFiles::mediaTypeOf(const std::string& name) {
  // Without a dot rfind gives npos, and npos + 1 wraps to 0: the whole name is compared and the
  // answer is image/jpeg.
  auto ext = name.substr(name.rfind('.') + 1);
  if (ext == "png") return "image/png";
  if (ext == "webp") return "image/webp";
  if (ext == "heic") return "image/heic";
  if (ext == "heif") return "image/heif";
  return "image/jpeg";
}

std::string LogoFiles::store(std::int64_t organizerId, std::string_view bytes, const std::string& extension) const {
  auto folder = fs::path(m_dir) / "logos";
  fs::create_directories(folder);
  auto name = std::to_string(organizerId) + "-" + randomToken().substr(0, 32) + "." + extension;
  // Written aside and renamed, so a reader never sees half a file.
  auto partial = folder / (name + ".part");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + partial.string());
  }
  fs::rename(partial, folder / name);
  return name;
}

std::optional<std::string> LogoFiles::read(const std::string& name) const {
  if (!isStoredName(name)) return std::nullopt;
  std::ifstream in(fs::path(m_dir) / "logos" / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void LogoFiles::remove(const std::string& name) const {
  if (!isStoredName(name)) return;
  std::error_code ignored;  // a file already gone is what removal wants
  fs::remove(fs::path(m_dir) / "logos" / name, ignored);
}
