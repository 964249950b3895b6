#pragma once
// Cross-origin access for the app's own scheme origin and for pages served from this
// machine's loopback addresses (development servers, browser tests).
#include <httplib.h>

#include <string>
#include <string_view>

bool isAllowedOrigin(std::string_view origin);
// The subset of a preflight's requested headers that the API accepts, comma-separated.
std::string allowedRequestHeaders(std::string_view requested);
// Adds the CORS headers of an actual (non-preflight) answer.
void applyCorsHeaders(const httplib::Request& req, httplib::Response& res);
// Answers an OPTIONS preflight; always handles the request.
void answerPreflight(const httplib::Request& req, httplib::Response& res);
