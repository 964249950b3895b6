#pragma once
// Logo images on disk, in the "logos" folder of the service's media folder. Every file name
// is chosen here; a name read back from a request is accepted only in that form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LogoFiles {
 public:
  explicit LogoFiles(std::string mediaDir) : m_dir(std::move(mediaDir)) {}

  // Stores the bytes under a new random name with the given extension; answers the name.
  // Throws std::runtime_error when the file cannot be written.
  std::string store(std::int64_t organizerId, std::string_view bytes, const std::string& extension) const;
  std::optional<std::string> read(const std::string& name) const;
  void remove(const std::string& name) const;

  static bool isStoredName(const std::string& name);
  static std::string mediaTypeOf(const std::string& name);

 private:
  std::string m_dir;
};
