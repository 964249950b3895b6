/*
 * Reads typed query parameters for one request and gathers problems instead of stopping at the
 * first. Each reader returns nullopt both for an absent value and for a refused one, the latter
 * also leaving a message in m_errors. A handler therefore reads its parameters first and calls
 * throwIfInvalid before relying on them.
 */
#include "util/query_params.h"

#include <charconv>

#include "http/api_error.h"
#include "util/validate.h"

std::optional<std::string> QueryParams::raw(const std::string& name) const {
  auto value = m_call.query(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// Keeps the first message for a name; later ones for the same name are dropped.
void QueryParams::fail(const std::string& name, const std::string& message) {
  if (!m_errors.contains(name)) m_errors[name] = nlohmann::json::array({message});
}

std::optional<std::int64_t> QueryParams::integer(const std::string& name, std::int64_t min, std::int64_t max) {
  auto text = raw(name);
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The end check refuses trailing text such as "12abc", and ec reports overflow, so both read as
  // "not an integer".
  if (ec != std::errc() || end != text->data() + text->size()) {
    fail(name, "The " + name + " must be an integer.");
    return std::nullopt;
  }
  if (value < min || value > max) {
    fail(name, "The " + name + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ".");
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> QueryParams::oneOf(const std::string& name, std::initializer_list<const char*> allowed) {
  auto text = raw(name);
  if (!text) return std::nullopt;
  for (const char* a : allowed)
    if (*text == a) return text;
  fail(name, "The selected " + name + " is invalid.");
  return std::nullopt;
}

std::optional<std::string> QueryParams::text(const std::string& name, std::size_t maxLength) {
  auto value = raw(name);
  if (!value) return std::nullopt;
  auto t = trimmed(*value);
  if (t.empty()) return std::nullopt;
  // The limit counts code points left after trimming, not bytes.
  if (utf8Length(t) > maxLength) {
    fail(name, "The " + name + " may not be greater than " + std::to_string(maxLength) + " characters.");
    return std::nullopt;
  }
  return t;
}

void QueryParams::throwIfInvalid() const {
  if (m_errors.empty()) return;
  // nlohmann::json keeps object keys sorted, so the headline message belongs to the alphabetically
  // first parameter, not the first one read.
  const auto& first = m_errors.begin().value()[0].get_ref<const std::string&>();
  throw ApiError(422, "validation_failed", first, m_errors);
}
