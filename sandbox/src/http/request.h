#pragma once
// One incoming call as handlers see it, and the reply they hand back to the router.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_context.h"

class Call {
 public:
  Call(const httplib::Request& http, AppContext& app) : m_http(http), m_app(app) {}

  const httplib::Request& http() const { return m_http; }
  AppContext& app() const { return m_app; }
  // The i-th capture of the route pattern (1-based), URL-decoded.
  std::string param(std::size_t i) const;
  std::string header(const std::string& name) const;
  std::optional<std::string> query(const std::string& name) const;
  // The JSON object of the body; an empty body reads as {}. Malformed JSON is a 400, any
  // other JSON value a 422.
  const nlohmann::json& body();

 private:
  const httplib::Request& m_http;
  AppContext& m_app;
  std::optional<nlohmann::json> m_body;
};

struct Reply {
  int status = 200;
  nlohmann::json body;  // discarded when hasBody is false
  bool hasBody = true;
  std::string rawJson;  // when set, sent instead of body (answers serialised in advance)
  std::vector<std::pair<std::string, std::string>> headers;

  static Reply ok(nlohmann::json data);
  static Reply json(int status, nlohmann::json body);
  static Reply empty(int status);
};
