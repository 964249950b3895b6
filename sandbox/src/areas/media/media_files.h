#pragma once
// Event pictures and films on disk, in the "events" folder of the service's media folder.
// Every file name is chosen here; a name read back from a request is accepted only in the
// form this class gives, so no request can reach a file outside that folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class MediaFiles {
 public:
  explicit MediaFiles(std::string mediaDir) : m_dir(std::move(mediaDir)) {}

  // Stores the bytes under a new random name with the given extension and answers the name.
  // The file is written aside and renamed, so it is either whole or absent. Throws
  // std::runtime_error when it cannot be written.
  std::string store(std::int64_t organizerId, std::string_view bytes, const std::string& extension) const;
  std::optional<std::string> read(const std::string& name) const;
  void remove(const std::string& name) const;

  static bool isStoredName(const std::string& name);
  static std::string mediaTypeOf(const std::string& name);

 private:
  std::string m_dir;
};

// Deletes a stored file when it goes out of scope unless kept: a file whose row was never
// committed must not stay behind.
class StoredFileGuard {
 public:
  StoredFileGuard(const MediaFiles& files, std::string name) : m_files(files), m_name(std::move(name)) {}
  StoredFileGuard(const StoredFileGuard&) = delete;
  StoredFileGuard& operator=(const StoredFileGuard&) = delete;
  ~StoredFileGuard() {
    if (!m_kept) m_files.remove(m_name);
  }
  void keep() { m_kept = true; }
  const std::string& name() const { return m_name; }

 private:
  const MediaFiles& m_files;
  std::string m_name;
  bool m_kept = false;
};
