#include "http/router.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <unistd.h>

#include "db/db.h"
#include "http/compression.h"
#include "http/envelope.h"
#include "util/log.h"

CompiledPath compilePath(std::string_view path) {
  CompiledPath out;
  for (std::size_t i = 0; i < path.size();) {
    if (path[i] != '{') {
      out.pattern += path[i++];
      continue;
    }
    // Braces nest inside a parameter's regex ({2,3}); the parameter ends at its own brace.
    std::size_t end = i + 1;
    for (int depth = 1; end < path.size(); ++end) {
      if (path[end] == '{') ++depth;
      if (path[end] == '}' && --depth == 0) break;
    }
    if (end >= path.size()) throw std::logic_error("unclosed parameter in route " + std::string(path));
    auto inner = path.substr(i + 1, end - i - 1);
    auto colon = inner.find(':');
    out.names.emplace_back(inner.substr(0, colon));
    out.pattern +=
        "(" + (colon == std::string_view::npos ? std::string("[^/]+") : std::string(inner.substr(colon + 1))) + ")";
    i = end + 1;
  }
  return out;
}

void Router::get(std::string_view p, Access a, Handler h) { add("GET", p, a, std::move(h)); }
void Router::post(std::string_view p, Access a, Handler h) { add("POST", p, a, std::move(h)); }
void Router::put(std::string_view p, Access a, Handler h) { add("PUT", p, a, std::move(h)); }
void Router::patch(std::string_view p, Access a, Handler h) { add("PATCH", p, a, std::move(h)); }
void Router::del(std::string_view p, Access a, Handler h) { add("DELETE", p, a, std::move(h)); }
void Router::upload(std::string_view p, Access a, Handler h) { add("POST", p, a, std::move(h), true); }

void Router::add(const char* method, std::string_view path, Access access, Handler handler, bool largeBody) {
  auto compiled = compilePath(path);
  m_routes.push_back({method, std::string(path), access});
  auto names = std::make_shared<const std::vector<std::string>>(std::move(compiled.names));
  // The router is a short-lived registration helper: capture the context, not the router.
  httplib::Server::Handler wrapped = [app = &m_app, names, access, authenticate = m_authenticate, largeBody,
                                      handler = std::move(handler)](const httplib::Request& req,
                                                                    httplib::Response& res) {
    try {
      // httplib's own limit is sized for uploads; other calls keep the small one. Chunked
      // bodies never get here, so the declared length is the length read.
      if (!largeBody &&
          std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > app->config.maxBodyBytes)
        throw ApiError(413, "body_too_large", "The request body is too large.");
      Call call(req, *app, *names);
      if (access == Access::Organizer) call.setPrincipal(authenticate(call));
      writeReply(req, res, handler(call));
    } catch (const ApiError& e) {
      writeApiError(res, e);
    } catch (const DbBusy& e) {
      // Nothing is wrong with the call: another writer held the database too long.
      logLine("warning", req.method + " " + req.path + ": " + e.what());
      ApiError busy(503, "busy", "The service is busy. Try again in a moment.");
      busy.retryAfter = 1;
      writeApiError(res, busy);
    } catch (const std::exception& e) {
      writeInternalError(req, res, e.what());
    } catch (...) {
      writeInternalError(req, res, "unknown exception");
    }
  };
  auto pattern = m_base + compiled.pattern;
  std::string_view m = method;
  if (m == "GET")
    m_server.Get(pattern, std::move(wrapped));
  else if (m == "POST")
    m_server.Post(pattern, std::move(wrapped));
  else if (m == "PUT")
    m_server.Put(pattern, std::move(wrapped));
  else if (m == "PATCH")
    m_server.Patch(pattern, std::move(wrapped));
  else
    m_server.Delete(pattern, std::move(wrapped));
}

namespace {

// Slices are read at their offset (pread), so nothing depends on where an earlier slice left
// the file; a file that ends early or fails to read ends the response, and the client sees a
// body shorter than announced rather than a quietly truncated success.
void writeFileReply(httplib::Response& res, Reply reply) {
  auto file = std::move(reply.file);
  res.set_content_provider(
      reply.fileSize, reply.contentType, [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        const auto want = std::min(length, sizeof buffer);
        const auto got = ::pread(::fileno(file.get()), buffer, want, static_cast<off_t>(offset));
        if (got <= 0) {
          logLine("error", "a streamed file could not be read at offset " + std::to_string(offset));
          return false;
        }
        return sink.write(buffer, static_cast<std::size_t>(got));
      });
}

}  // namespace

void writeReply(const httplib::Request& req, httplib::Response& res, Reply reply) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  if (!reply.hasBody) return;
  if (reply.file) {
    writeFileReply(res, std::move(reply));
    return;
  }
  const bool isJson = reply.contentType.empty();
  const std::string type = isJson ? "application/json; charset=utf-8" : reply.contentType;
  auto text = reply.rawJson.empty() && isJson ? reply.body.dump() : std::move(reply.rawJson);
  if (isJson && text.size() >= kCompressedBodyBytes) {
    res.set_header("Vary", "Accept-Encoding");
    if (acceptsGzip(req.get_header_value("Accept-Encoding"))) {
      text = gzipText(text);
      res.set_header("Content-Encoding", "gzip");
    }
  }
  if (text.size() < kStreamedBodyBytes) {
    res.set_content(text, type);
    return;
  }
  // Large answers (an offline manifest runs to tens of megabytes) are handed out from the
  // finished text in slices instead of being copied into the response once more.
  auto shared = std::make_shared<const std::string>(std::move(text));
  res.set_content_provider(shared->size(), type,
                           [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             sink.write(shared->data() + offset, std::min(length, shared->size() - offset));
                             return true;
                           });
}

void writeApiError(httplib::Response& res, const ApiError& error) {
  res.status = error.status;
  auto body = envelope::failure(error.what(), error.errors);
  body["code"] = error.code;
  if (error.retryAfter > 0) res.set_header("Retry-After", std::to_string(error.retryAfter));
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void writeInternalError(const httplib::Request& req, httplib::Response& res, const std::string& detail) {
  logLine("error", req.method + " " + req.path + " failed: " + detail);
  res.status = 500;
  auto body = envelope::failure("Internal server error.");
  body["code"] = "internal_error";
  res.set_content(body.dump(), "application/json; charset=utf-8");
}
