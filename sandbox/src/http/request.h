#pragma once
// One incoming call as handlers see it, and the reply they hand back to the router.
#include <httplib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app_context.h"
#include "core/principal.h"

class Call {
 public:
  // paramNames: the names of the route's path parameters, in the order of its captures.
  Call(const httplib::Request& http, AppContext& app, const std::vector<std::string>& paramNames)
      : m_http(http), m_app(app), m_paramNames(paramNames) {}

  const httplib::Request& http() const { return m_http; }
  AppContext& app() const { return m_app; }
  // The named path parameter, URL-decoded. A name the route does not declare is a bug in
  // the handler, not a client error.
  std::string param(std::string_view name) const;
  // The named path parameter read as a row id: a positive integer, else a 404 naming what
  // the id stands for ("Date" gives "Date not found.").
  std::int64_t id(std::string_view name, std::string_view what) const;
  std::string header(const std::string& name) const;
  std::optional<std::string> query(const std::string& name) const;
  // The JSON object of the body; an empty body reads as {}. Malformed JSON is a 400, any
  // other JSON value a 422.
  const nlohmann::json& body();

  // The signed-in principal; set by the router before the handler of an organizer route runs.
  const Principal& principal() const;
  void setPrincipal(Principal principal) { m_principal = principal; }

 private:
  const httplib::Request& m_http;
  AppContext& m_app;
  const std::vector<std::string>& m_paramNames;
  std::optional<nlohmann::json> m_body;
  std::optional<Principal> m_principal;
};

// A path id that is not a positive integer names nothing.
std::optional<std::int64_t> parseId(std::string_view text);

struct Reply {
  int status = 200;
  nlohmann::json body;  // discarded when hasBody is false
  bool hasBody = true;
  std::string rawJson;  // when set, sent instead of body (answers serialised in advance)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType;  // when set, rawJson holds a body of this type, sent as it is
  // When set, the body is this open file of fileSize bytes, sent in slices as the client
  // reads; the reply closes it once sent or abandoned.
  std::shared_ptr<std::FILE> file;
  std::size_t fileSize = 0;

  static Reply ok(nlohmann::json data);
  // A body that is not JSON, such as a file.
  static Reply bytes(std::string body, std::string contentType);
  // A finished file, streamed rather than read into memory.
  static Reply streamedFile(std::shared_ptr<std::FILE> file, std::size_t size, std::string contentType);
  static Reply json(int status, nlohmann::json body);
  static Reply empty(int status);
};
