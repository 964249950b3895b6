/*
 * Gives an installation its lasting secret key. Each start offers a freshly made key, which is
 * written only if the file doesn't exist yet, and then reads the key back from the file, so first
 * and later starts share one path.
 */
#include "core/sandbox_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace {
constexpr const char* kConnectionKey = "connection_secret_key";

std::runtime_error fileError(const std::string& path, const std::string& what) {
  return std::runtime_error("settings file " + path + ": " + what);
}

// O_EXCL: two sandboxes starting on one database at once must not each write their own key.
bool createWith(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    // An existing file is the normal case after the first start; it is left untouched.
    if (errno == EEXIST) return false;
    throw fileError(path, std::string("cannot create: ") + std::strerror(errno));
  }
  // The mode given to open() is narrowed by the umask only, never widened; set it outright.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  ::close(fd);
  // A partly written file is deleted, because the next start would take it for a finished one and
  // fail to read it.
  if (!ok) {
    ::unlink(path.c_str());
    throw fileError(path, "cannot write");
  }
  return true;
}
}  // namespace

SandboxSettings SandboxSettings::loadOrCreate(const std::string& path) {
  nlohmann::json fresh = {{kConnectionKey, SecretBox::newKeyHex()}};
  // The result is ignored because the key in the file counts, whoever wrote it.
  createWith(path, fresh.dump(2) + "\n");
  std::ifstream in(path);
  if (!in) throw fileError(path, "cannot read");
  std::stringstream text;
  text << in.rdbuf();
  // Malformed text gives a discarded value, which is no object, so it fails the check below like a
  // missing key.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object() || !json.contains(kConnectionKey) || !json[kConnectionKey].is_string())
    throw fileError(path, std::string("no ") + kConnectionKey + " in it");
  try {
    return SandboxSettings{std::make_shared<const SecretBox>(json[kConnectionKey].get<std::string>())};
  } catch (const std::invalid_argument& e) {
    // Rethrown so that the message names the file and the setting.
    throw fileError(path, std::string(kConnectionKey) + ": " + e.what());
  }
}
