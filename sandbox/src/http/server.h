#pragma once
// The HTTP side of the service: one httplib server with CORS, JSON error answers for
// everything the routes do not answer themselves, and a body size limit.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/app_context.h"
#include "http/router.h"

class SandboxServer {
 public:
  // Workers are started as connections need them, up to maxWorkers (see WorkerPool).
  explicit SandboxServer(AppContext app, std::size_t initialWorkers = 8, std::size_t maxWorkers = 64);

  // Binds to address:port (port 0 picks a free one); returns the bound port. Connections
  // made after this call wait in the listen queue until run() serves them.
  int bind(const std::string& address, int port);
  // Serves until stop(); returns false when serving failed.
  bool run();
  // Safe from any thread and at any time, also before run() has started serving.
  void stop();
  // Every registered route with its access, in registration order.
  const std::vector<RouteInfo>& routes() const { return m_routes; }

 private:
  AppContext m_app;
  httplib::Server m_http;
  std::vector<RouteInfo> m_routes;
  std::mutex m_stateMutex;
  bool m_stopRequested = false;
  bool m_runStarted = false;
  std::atomic<bool> m_runEnded{false};
  static constexpr int kListenBacklog = 128;
  int m_listenSocket = -1;
};
