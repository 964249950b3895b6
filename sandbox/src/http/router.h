#pragma once
// Registers handlers under the API base path and gives all of them the same error
// mapping: ApiError -> its status and envelope; anything else -> 500 with a generic message
// while the detail goes to the log.
#include <httplib.h>

#include <functional>
#include <string>

#include "http/api_error.h"
#include "http/request.h"

using Handler = std::function<Reply(Call&)>;

// Serialised answers from this size on are streamed from their text rather than copied.
inline constexpr std::size_t kStreamedBodyBytes = 1 << 20;

class Router {
 public:
  Router(httplib::Server& server, AppContext& app, std::string basePath)
      : m_server(server), m_app(app), m_base(std::move(basePath)) {}

  // Patterns are regular expressions relative to the base path; captures become params.
  void get(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler);
  void put(const std::string& pattern, Handler handler);
  void patch(const std::string& pattern, Handler handler);
  void del(const std::string& pattern, Handler handler);

 private:
  httplib::Server::Handler wrap(Handler handler);
  httplib::Server& m_server;
  AppContext& m_app;
  std::string m_base;
};

void writeReply(httplib::Response& res, Reply reply);
void writeApiError(httplib::Response& res, const ApiError& error);
void writeInternalError(const httplib::Request& req, httplib::Response& res, const std::string& detail);
