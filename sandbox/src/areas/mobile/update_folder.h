#pragma once
// Desktop update packages placed in a folder: zentia-VERSION-TARGET-ARCH.tar.gz, its signature
// (the base64 text the signing tool prints) in the same name plus ".sig", and optional release
// notes in the same name plus ".notes". Only names of that form, of regular files directly in
// the folder, are ever read or served.
#include <filesystem>
#include <optional>
#include <string>

#include "util/semver.h"

struct FolderPackage {
  std::string version;
  std::string fileName;
  std::string signature;
  std::optional<std::string> notes;
};

// The parts of a package name; nullopt for any other name.
struct PackageName {
  std::string version, target, arch;
};
std::optional<PackageName> parsePackageName(const std::string& name);

// The newest signed package for target/arch above `current`, or nothing.
std::optional<FolderPackage> newestPackage(const std::filesystem::path& dir, const std::string& target,
                                           const std::string& arch, const SemVer& current);

// The package file a request names, when it is one; nullopt for every other name.
std::optional<std::filesystem::path> packageFile(const std::filesystem::path& dir, const std::string& name);
