/*
 * Holds the shared text checks and the Fields reader for JSON bodies. Each typed reader looks its
 * field up, treats null like a missing one, and records a problem under the field's name while
 * returning nullopt. Because nullopt also means "optional and absent", callers finish with
 * throwIfInvalid, which turns the recorded messages into a single 422.
 */
#include "util/validate.h"

#include <regex>

#include "http/api_error.h"

bool isValidEmail(std::string_view text) {
  // The pattern alone would admit a leading dot and doubled dots before the "@", so both are
  // refused here.
  if (text.empty() || text.size() > 254 || text.front() == '.' || text.find("..") != std::string_view::npos)
    return false;
  static const std::regex rule(R"(^[A-Za-z0-9_'+\-.]*[A-Za-z0-9_+\-]@([A-Za-z0-9][A-Za-z0-9\-]*\.)+[A-Za-z]{2,}$)");
  return std::regex_match(text.begin(), text.end(), rule);
}

std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool Fields::present(const std::string& name) const { return m_body.contains(name); }

// The first problem of a field wins; a later call for the same name changes nothing.
void Fields::fail(const std::string& name, const std::string& message) {
  if (!m_errors.contains(name)) m_errors[name] = nlohmann::json::array({message});
}

std::optional<std::string> Fields::text(const std::string& name, TextRule rule) {
  auto it = m_body.find(name);
  if (it == m_body.end() || it->is_null()) {
    if (rule.required) fail(name, "The " + name + " field is required.");
    return std::nullopt;
  }
  if (!it->is_string()) {
    fail(name, "The " + name + " field must be a string.");
    return std::nullopt;
  }
  std::string value = rule.trim ? trimmed(it->get_ref<const std::string&>()) : it->get<std::string>();
  // Blank text is handled before the length rules, so an optional field left blank is not refused
  // for being under min.
  if (value.empty()) {
    if (rule.required) fail(name, "The " + name + " field is required.");
    return std::nullopt;
  }
  auto length = utf8Length(value);
  if (length < rule.min) {
    fail(name, "The " + name + " must be at least " + std::to_string(rule.min) + " characters.");
    return std::nullopt;
  }
  if (length > rule.max) {
    fail(name, "The " + name + " may not be greater than " + std::to_string(rule.max) + " characters.");
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> Fields::email(const std::string& name, bool required) {
  // Trims and caps at 254 characters through text; the address check then runs only on a value
  // that passed.
  auto value = text(name, TextRule{required, true, 0, 254});
  if (value && !isValidEmail(*value)) {
    fail(name, "The " + name + " must be a valid email address.");
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> Fields::integer(const std::string& name, bool required) {
  auto it = m_body.find(name);
  if (it == m_body.end() || it->is_null()) {
    if (required) fail(name, "The " + name + " field is required.");
    return std::nullopt;
  }
  // Goes by the JSON type, so 5 passes while 5.0 and "5" are refused.
  if (!it->is_number_integer()) {
    fail(name, "The " + name + " must be an integer.");
    return std::nullopt;
  }
  return it->get<std::int64_t>();
}

std::optional<bool> Fields::boolean(const std::string& name, bool required) {
  auto it = m_body.find(name);
  if (it == m_body.end() || it->is_null()) {
    if (required) fail(name, "The " + name + " field is required.");
    return std::nullopt;
  }
  if (!it->is_boolean()) {
    fail(name, "The " + name + " field must be true or false.");
    return std::nullopt;
  }
  return it->get<bool>();
}

std::optional<double> Fields::number(const std::string& name, bool required) {
  auto it = m_body.find(name);
  if (it == m_body.end() || it->is_null()) {
    if (required) fail(name, "The " + name + " field is required.");
    return std::nullopt;
  }
  if (!it->is_number()) {
    fail(name, "The " + name + " must be a number.");
    return std::nullopt;
  }
  return it->get<double>();
}

// A nested "city" error under the prefix "address" becomes "address.city". A message already held
// under that name stays.
void Fields::adopt(const std::string& prefix, const Fields& nested) {
  for (const auto& [name, messages] : nested.m_errors.items())
    if (!m_errors.contains(prefix + "." + name)) m_errors[prefix + "." + name] = messages;
}

void Fields::throwIfInvalid() const {
  if (m_errors.empty()) return;
  // Object keys are sorted, so the headline is the alphabetically first field's message, whatever
  // order the fields were read in.
  const auto& first = m_errors.begin().value()[0].get_ref<const std::string&>();
  throw ApiError(422, "validation_failed", first, m_errors);
}
