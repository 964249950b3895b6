#pragma once
// Reading query-string parameters with the same all-problems-at-once refusal as bodies
// (422 with errors: parameter -> messages). An empty value counts as absent.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "http/request.h"

class QueryParams {
 public:
  explicit QueryParams(const Call& call) : m_call(call) {}

  std::optional<std::int64_t> integer(const std::string& name, std::int64_t min, std::int64_t max);
  std::optional<std::string> oneOf(const std::string& name, std::initializer_list<const char*> allowed);
  // Trimmed text; blank gives nullopt.
  std::optional<std::string> text(const std::string& name, std::size_t maxLength);
  void throwIfInvalid() const;

 private:
  std::optional<std::string> raw(const std::string& name) const;
  void fail(const std::string& name, const std::string& message);

  const Call& m_call;
  nlohmann::json m_errors = nlohmann::json::object();
};
