/*
 * Reads one HTTP request on behalf of a handler and builds the reply it returns. Path values are
 * looked up by name among the route's regex captures, the body is parsed on first use and kept,
 * and the principal must be set before it is read. Bad client input throws ApiError, a handler's
 * own mistake std::logic_error.
 */
#include "http/request.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "http/api_error.h"
#include "http/envelope.h"

std::string Call::param(std::string_view name) const {
  auto it = std::find(m_paramNames.begin(), m_paramNames.end(), name);
  if (it == m_paramNames.end()) throw std::logic_error("the route has no parameter " + std::string(name));
  // Match 0 is the whole path, so the second name, at position 1, reads capture 2.
  auto index = static_cast<std::size_t>(it - m_paramNames.begin()) + 1;
  if (index >= m_http.matches.size()) return {};
  // The false keeps a plus sign as it is instead of decoding it to a space.
  return httplib::detail::decode_url(m_http.matches[index].str(), false);
}

std::int64_t Call::id(std::string_view name, std::string_view what) const {
  auto id = parseId(param(name));
  if (!id) throw ApiError::notFound(std::string(what) + " not found.");
  return *id;
}

std::optional<std::int64_t> parseId(std::string_view text) {
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // "12abc" stops before the end, an empty or overflowing text sets ec, and "0" and "-5" fail the
  // sign test.
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

const Principal& Call::principal() const {
  if (!m_principal) throw std::logic_error("a public route asked for the signed-in principal");
  return *m_principal;
}

std::string Call::header(const std::string& name) const { return m_http.get_header_value(name); }

std::optional<std::string> Call::query(const std::string& name) const {
  if (!m_http.has_param(name)) return std::nullopt;
  return m_http.get_param_value(name);
}

const nlohmann::json& Call::body() {
  // The reference returned points into this call and lives as long as it. A body that failed to
  // parse is not kept, so asking again throws again.
  if (m_body) return *m_body;
  const auto& text = m_http.body;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    m_body = nlohmann::json::object();
    return *m_body;
  }
  // The false turns parse exceptions off; bad input comes back as a discarded value instead.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) throw ApiError(400, "malformed_json", "The request body is not valid JSON.");
  if (!parsed.is_object()) throw ApiError(422, "body_not_object", "The request body must be a JSON object.");
  m_body = std::move(parsed);
  return *m_body;
}

// These initialisers go by position (status, body, hasBody, rawJson, headers), so Reply's fields
// cannot be reordered without changing them.
Reply Reply::ok(nlohmann::json data) { return Reply{200, envelope::ok(std::move(data)), true, {}, {}}; }
Reply Reply::json(int status, nlohmann::json body) { return Reply{status, std::move(body), true, {}, {}}; }
Reply Reply::bytes(std::string body, std::string contentType) {
  Reply reply{200, nullptr, true, std::move(body), {}};
  reply.contentType = std::move(contentType);
  return reply;
}
// The size is the caller's figure and is not measured against the file here.
Reply Reply::streamedFile(std::shared_ptr<std::FILE> file, std::size_t size, std::string contentType) {
  Reply reply{200, nullptr, true, {}, {}};
  reply.contentType = std::move(contentType);
  reply.file = std::move(file);
  reply.fileSize = size;
  return reply;
}
Reply Reply::empty(int status) { return Reply{status, nullptr, false, {}, {}}; }
