/*
 * Answers preflights and marks ordinary answers so that browsers let pages of the admitted origins
 * read them. Both paths test the Origin header with the same check and echo it back, so the answer
 * differs by origin and names it in Vary. A preflight from elsewhere gets a 403, while an ordinary
 * answer merely goes out without the grant.
 */
#include "http/cors.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "http/envelope.h"

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool isAllowedHeader(const std::string& name) {
  static const char* fixed[] = {"authorization", "content-type", "accept", "accept-language", "if-none-match"};
  for (auto f : fixed)
    if (name == f) return true;
  // Expects a name already in lower case; a bare "x-" is refused.
  if (name.size() <= 2 || name.rfind("x-", 0) != 0) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}
}  // namespace

bool isAllowedOrigin(std::string_view origin) {
  if (origin == "zentia-app://app") return true;
  // The whole origin has to match: the port is optional, https is refused, and so is a longer host
  // name that merely begins with localhost.
  static const std::regex loopback(R"(^http://(127\.0\.0\.1|localhost)(:[0-9]{1,5})?$)");
  return std::regex_match(origin.begin(), origin.end(), loopback);
}

std::string allowedRequestHeaders(std::string_view requested) {
  std::stringstream in{std::string(requested)};
  std::string item, out;
  while (std::getline(in, item, ',')) {
    auto name = lower(item);
    // A blank item is erased whole here; the next line's npos + 1 then wraps to 0, which is valid
    // on an empty string.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    // Names outside the list are dropped without failing the preflight: "Content-Type, Cookie,
    // X-Trace" gives "content-type, x-trace".
    if (name.empty() || !isAllowedHeader(name)) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

void applyCorsHeaders(const httplib::Request& req, httplib::Response& res) {
  auto origin = req.get_header_value("Origin");
  // Preflight answers carry their own grant already; a second copy would make browsers refuse it.
  if (origin.empty() || !isAllowedOrigin(origin) || res.has_header("Access-Control-Allow-Origin")) return;
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Access-Control-Expose-Headers", "ETag, Retry-After");
  res.set_header("Vary", "Origin");
}

void answerPreflight(const httplib::Request& req, httplib::Response& res) {
  auto origin = req.get_header_value("Origin");
  if (origin.empty() || !isAllowedOrigin(origin)) {
    res.status = 403;
    res.set_content(envelope::failure("Origin not allowed.").dump(), "application/json; charset=utf-8");
    return;
  }
  res.status = 204;
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
  auto headers = allowedRequestHeaders(req.get_header_value("Access-Control-Request-Headers"));
  if (!headers.empty()) res.set_header("Access-Control-Allow-Headers", headers);
  // Seconds for which the browser may reuse this grant without asking again.
  res.set_header("Access-Control-Max-Age", "600");
  res.set_header("Vary", "Origin, Access-Control-Request-Headers");
}
