#include "http/router.h"

#include "http/envelope.h"
#include "util/log.h"

#include <algorithm>
#include <memory>

void Router::get(const std::string& p, Handler h) { m_server.Get(m_base + p, wrap(std::move(h))); }
void Router::post(const std::string& p, Handler h) { m_server.Post(m_base + p, wrap(std::move(h))); }
void Router::put(const std::string& p, Handler h) { m_server.Put(m_base + p, wrap(std::move(h))); }
void Router::patch(const std::string& p, Handler h) { m_server.Patch(m_base + p, wrap(std::move(h))); }
void Router::del(const std::string& p, Handler h) { m_server.Delete(m_base + p, wrap(std::move(h))); }

httplib::Server::Handler Router::wrap(Handler handler) {
  // The router is a short-lived registration helper: capture the context, not the router.
  return [app = &m_app, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    try {
      Call call(req, *app);
      writeReply(res, handler(call));
    } catch (const ApiError& e) {
      writeApiError(res, e);
    } catch (const std::exception& e) {
      writeInternalError(req, res, e.what());
    } catch (...) {
      writeInternalError(req, res, "unknown exception");
    }
  };
}

void writeReply(httplib::Response& res, Reply reply) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  if (!reply.hasBody) return;
  constexpr const char* type = "application/json; charset=utf-8";
  if (reply.rawJson.size() < kStreamedBodyBytes) {
    res.set_content(reply.rawJson.empty() ? reply.body.dump() : reply.rawJson, type);
    return;
  }
  // Large answers (an offline manifest runs to tens of megabytes) are handed out from the
  // finished text in slices instead of being copied into the response once more.
  auto text = std::make_shared<const std::string>(std::move(reply.rawJson));
  res.set_content_provider(text->size(), type, [text](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    sink.write(text->data() + offset, std::min(length, text->size() - offset));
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
