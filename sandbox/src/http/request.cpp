#include "http/request.h"

#include "http/api_error.h"
#include "http/envelope.h"

std::string Call::param(std::size_t i) const {
  if (i >= m_http.matches.size()) return {};
  return httplib::detail::decode_url(m_http.matches[i].str(), false);
}

std::string Call::header(const std::string& name) const { return m_http.get_header_value(name); }

std::optional<std::string> Call::query(const std::string& name) const {
  if (!m_http.has_param(name)) return std::nullopt;
  return m_http.get_param_value(name);
}

const nlohmann::json& Call::body() {
  if (m_body) return *m_body;
  const auto& text = m_http.body;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    m_body = nlohmann::json::object();
    return *m_body;
  }
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) throw ApiError(400, "malformed_json", "The request body is not valid JSON.");
  if (!parsed.is_object()) throw ApiError(422, "body_not_object", "The request body must be a JSON object.");
  m_body = std::move(parsed);
  return *m_body;
}

Reply Reply::ok(nlohmann::json data) { return Reply{200, envelope::ok(std::move(data)), true, {}, {}}; }
Reply Reply::json(int status, nlohmann::json body) { return Reply{status, std::move(body), true, {}, {}}; }
Reply Reply::empty(int status) { return Reply{status, nullptr, false, {}, {}}; }
