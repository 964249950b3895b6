#pragma once
// Reading fields out of a JSON body while collecting every field's first problem, so a
// refusal lists them all at once (422 with errors: field -> messages).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The e-mail rule the sign-in screens apply, so the service refuses exactly what they do.
bool isValidEmail(std::string_view text);

struct TextRule {
  bool required = false;
  bool trim = true;
  std::size_t min = 0;  // in characters (UTF-8 code points)
  std::size_t max = 255;
};

class Fields {
 public:
  explicit Fields(const nlohmann::json& body) : m_body(body) {}

  bool present(const std::string& name) const;
  // A string field; absent, null or (after trimming) empty gives nullopt. Wrong types,
  // a missing required value and length violations are recorded.
  std::optional<std::string> text(const std::string& name, TextRule rule);
  std::optional<std::string> email(const std::string& name, bool required);
  std::optional<std::int64_t> integer(const std::string& name, bool required);
  std::optional<bool> boolean(const std::string& name, bool required);
  std::optional<double> number(const std::string& name, bool required);
  bool isNull(const std::string& name) const { return m_body.contains(name) && m_body[name].is_null(); }

  void fail(const std::string& name, const std::string& message);
  bool failed(const std::string& name) const { return m_errors.contains(name); }
  // Takes over another reader's messages under "prefix.field" names (nested objects).
  void adopt(const std::string& prefix, const Fields& nested);
  // Throws ApiError 422 carrying every recorded message.
  void throwIfInvalid() const;

 private:
  const nlohmann::json& m_body;
  nlohmann::json m_errors = nlohmann::json::object();
};

std::size_t utf8Length(std::string_view text);
std::string trimmed(std::string_view text);
