/*
 * Stores uploaded files in the events folder under the media directory, and reads and removes them
 * by name. store makes up the name, and isStoredName holds the one pattern that all three
 * operations check before they open, rename or delete anything.
 */
#include "areas/media/media_files.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "util/crypto.h"

namespace fs = std::filesystem;

// The name must match as a whole: digits, a dash, 32 lowercase hex digits and a listed extension.
// A slash or ".." cannot match, so a checked name stays within the folder.
bool MediaFiles::isStoredName(const std::string& name) {
  static const std::regex pattern("^[0-9]+-[0-9a-f]{32}\\.(jpg|png|webp|gif|mp4|mov|webm)$");
  return std::regex_match(name, pattern);
}

std::string MediaFiles::mediaTypeOf(const std::string& name) {
  auto ext = name.substr(name.rfind('.') + 1);
  if (ext == "png") return "image/png";
  if (ext == "webp") return "image/webp";
  if (ext == "gif") return "image/gif";
  if (ext == "mp4") return "video/mp4";
  if (ext == "mov") return "video/quicktime";
  if (ext == "webm") return "video/webm";
  // For a name that passed isStoredName, only jpg is left here.
  return "image/jpeg";
}

std::string MediaFiles::store(std::int64_t organizerId, std::string_view bytes, const std::string& extension) const {
  auto folder = fs::path(m_dir) / "events";
  fs::create_directories(folder);
  auto name = std::to_string(organizerId) + "-" + randomToken().substr(0, 32) + "." + extension;
  // Refuses an extension outside the pattern, such as "jpeg", before writing, as read and remove
  // would later reject that name.
  if (!isStoredName(name)) throw std::runtime_error("unexpected media name " + name);
  // The bytes go to a .part file first and get the final name only once written, so a failed write
  // leaves nothing under a valid name. The inner block closes the stream before the rename.
  auto partial = folder / (name + ".part");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ignored;
      out.close();
      fs::remove(partial, ignored);
      throw std::runtime_error("could not write " + partial.string());
    }
  }
  fs::rename(partial, folder / name);
  return name;
}

std::optional<std::string> MediaFiles::read(const std::string& name) const {
  if (!isStoredName(name)) return std::nullopt;
  std::ifstream in(fs::path(m_dir) / "events" / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void MediaFiles::remove(const std::string& name) const {
  if (!isStoredName(name)) return;
  std::error_code ignored;  // a file already gone is what removal wants
  fs::remove(fs::path(m_dir) / "events" / name, ignored);
}
