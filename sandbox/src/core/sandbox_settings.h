#pragma once
// The sandbox's settings file: values that belong to one installation and must survive
// restarts but never sit in the database beside what they protect. It lives next to the
// database ("<database>.settings.json"), is created on the first start with mode 0600, and
// is read as it is on every later start.
#include <memory>
#include <string>

#include "util/secret_box.h"

struct SandboxSettings {
  // Seals payment-method connection settings.
  std::shared_ptr<const SecretBox> connectionSecrets;

  // Throws std::runtime_error naming the file when it exists but cannot be read or lacks a key.
  static SandboxSettings loadOrCreate(const std::string& path);
  static std::string pathFor(const std::string& dbPath) { return dbPath + ".settings.json"; }
};
