#pragma once
// Registers handlers under the API base path. Every route declares who may call it, so the
// sign-in check runs before any handler of a signed-in route and no handler can leave it
// out. All handlers share one error mapping: ApiError -> its status and envelope; anything
// else -> 500 with a generic message while the detail goes to the log.
#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/principal.h"
#include "http/api_error.h"
#include "http/request.h"

using Handler = std::function<Reply(Call&)>;
// Answers the signed-in principal of a call, or throws a 401.
using Authenticator = std::function<Principal(Call&)>;

enum class Access {
  Public,     // anyone, with or without a token
  Organizer,  // a signed-in organizer; the principal is on the call
};

struct RouteInfo {
  std::string method;
  std::string path;  // as registered, relative to the base path, e.g. /events/{uuid}
  Access access;
};

// Where the organizer API lives; route paths are relative to it.
inline constexpr const char* kApiBase = "/api/organizer/v1";

// Serialised answers from this size on are streamed from their text rather than copied.
inline constexpr std::size_t kStreamedBodyBytes = 1 << 20;
// Answers from this size on are sent gzip-compressed to clients that accept it; below it
// the saving does not pay for the work.
inline constexpr std::size_t kCompressedBodyBytes = 8 << 10;

class Router {
 public:
  Router(httplib::Server& server, AppContext& app, std::string basePath, Authenticator authenticate)
      : m_server(server), m_app(app), m_base(std::move(basePath)), m_authenticate(std::move(authenticate)) {}

  // Paths are relative to the base path. A segment {name} matches one path segment;
  // {name:regex} matches what the regex does (which must hold no capture group). Handlers
  // read the values by name.
  void get(std::string_view path, Access access, Handler handler);
  void post(std::string_view path, Access access, Handler handler);
  void put(std::string_view path, Access access, Handler handler);
  void patch(std::string_view path, Access access, Handler handler);
  void del(std::string_view path, Access access, Handler handler);
  // A POST whose body may be as large as a file upload (ServiceConfig::maxUploadBodyBytes);
  // every other route refuses bodies over maxBodyBytes.
  void upload(std::string_view path, Access access, Handler handler);

  const std::vector<RouteInfo>& routes() const { return m_routes; }

 private:
  void add(const char* method, std::string_view path, Access access, Handler handler, bool largeBody = false);
  httplib::Server& m_server;
  AppContext& m_app;
  std::string m_base;
  Authenticator m_authenticate;
  std::vector<RouteInfo> m_routes;
};

// The regular expression of a route path and the names of its parameters, in order.
struct CompiledPath {
  std::string pattern;
  std::vector<std::string> names;
};
CompiledPath compilePath(std::string_view path);

void writeReply(const httplib::Request& req, httplib::Response& res, Reply reply);
void writeApiError(httplib::Response& res, const ApiError& error);
void writeInternalError(const httplib::Request& req, httplib::Response& res, const std::string& detail);
