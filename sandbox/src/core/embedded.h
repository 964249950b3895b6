#pragma once
// Files compiled into the executable at build time (see cmake/embed.cmake).
#include <string_view>
#include <vector>

namespace embedded {

struct File {
  std::string_view name;
  std::string_view content;
};

struct LocaleTable {
  std::string_view code;
  std::string_view json;
  std::string_view origin;  // "ui", "placeholder" or "sandbox"
};

// Numbered SQL migrations, sorted by file name.
const std::vector<File>& migrations();
// Translation tables, one per locale code.
const std::vector<LocaleTable>& locales();

}  // namespace embedded
