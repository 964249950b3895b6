#include "http/server.h"

#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "areas/areas.h"
#include "http/cors.h"
#include "http/envelope.h"
#include "http/worker_pool.h"

namespace {
std::string defaultMessage(int status) {
  switch (status) {
    case 400:
      return "Bad request.";
    case 404:
      return "Not found.";
    case 405:
      return "Method not allowed.";
    case 413:
      return "The request body is too large.";
    case 414:
      return "The request address is too long.";
    case 415:
      return "Unsupported media type.";
    default:
      return status >= 500 ? "Internal server error." : "The request was refused.";
  }
}
}  // namespace

SandboxServer::SandboxServer(AppContext app, std::size_t initialWorkers, std::size_t maxWorkers) : m_app(app) {
  m_http.new_task_queue = [initialWorkers, maxWorkers] { return new WorkerPool(initialWorkers, maxWorkers); };
  // httplib limits sized bodies only; chunked ones are refused before routing (below). Its
  // one limit is the uploads' one; the router holds every other route to maxBodyBytes.
  m_http.set_payload_max_length(std::max(m_app.config.maxBodyBytes, m_app.config.maxUploadBodyBytes()));
  // Headers and body go out in separate writes; without this, delayed ACKs add ~40 ms per answer.
  m_http.set_tcp_nodelay(true);
  // A connection holds its worker while it waits for the next request or its next bytes:
  // idle and trickling clients are let go after a few seconds, and a connection is renewed
  // after a bounded number of requests. Writes keep a longer limit, since a manifest of
  // tens of megabytes can take a while to reach a slow client.
  m_http.set_read_timeout(m_app.config.readTimeoutSeconds, 0);
  m_http.set_write_timeout(15, 0);
  m_http.set_keep_alive_timeout(m_app.config.keepAliveSeconds);
  m_http.set_keep_alive_max_count(50);
  // httplib listens with a backlog of 5: when more clients connect at once, the rest of
  // their handshakes are dropped and retried, and their requests can arrive after the
  // keep-alive wait has given up on them. The socket is noted here and listened on again
  // with a deeper queue once bound.
  m_http.set_socket_options([this](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    m_listenSocket = sock;
  });

  m_http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    // No answer of the API is ever wanted in parts, and a list of thousands of ranges would
    // turn a small request into an answer of many megabytes: answers are always whole.
    // httplib parses the header before routing; the request object itself is not const.
    const_cast<httplib::Request&>(req).ranges.clear();
    if (req.method == "OPTIONS") {
      answerPreflight(req, res);
      return httplib::Server::HandlerResponse::Handled;
    }
    // httplib reads a chunked body whole, whatever its size, before any handler sees it.
    // No client of this API sends one, so it is refused before a byte of it is read, and
    // the client is asked to close the connection.
    if (req.has_header("Transfer-Encoding")) {
      ApiError refusal(413, "body_too_large", "Request bodies must be sent with a Content-Length.");
      writeApiError(res, refusal);
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Answers that no handler produced (unknown route, oversized body, unparsable request)
  // still get an envelope instead of an empty body.
  m_http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    auto body = envelope::failure(defaultMessage(res.status));
    body["code"] = res.status == 404 ? "not_found" : res.status == 413 ? "body_too_large" : "http_error";
    res.set_content(body.dump(), "application/json; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  }));
  m_http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string detail = "unknown exception";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      detail = e.what();
    } catch (...) {
    }
    writeInternalError(req, res, detail);
  });
  m_http.set_post_routing_handler(
      [](const httplib::Request& req, httplib::Response& res) { applyCorsHeaders(req, res); });

  Router router(m_http, m_app, kApiBase, authenticateOrganizer);
  registerAreaRoutes(router);
  m_routes = router.routes();
}

int SandboxServer::bind(const std::string& address, int port) {
  bool ok = port == 0 ? (port = m_http.bind_to_any_port(address)) > 0 : m_http.bind_to_port(address, port);
  if (!ok) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
  if (::listen(m_listenSocket, kListenBacklog) != 0)
    throw std::runtime_error("cannot widen the listen queue on " + address + ":" + std::to_string(port));
  return port;
}

bool SandboxServer::run() {
  {
    std::lock_guard lock(m_stateMutex);
    if (m_stopRequested) return true;
    m_runStarted = true;
  }
  bool ok = m_http.listen_after_bind();
  m_runEnded = true;
  return ok;
}

void SandboxServer::stop() {
  {
    std::lock_guard lock(m_stateMutex);
    m_stopRequested = true;
    if (!m_runStarted) return;
  }
  // httplib ignores stop() until its accept loop runs; run() may be just about to enter it.
  while (!m_http.is_running() && !m_runEnded) std::this_thread::yield();
  m_http.stop();
}
