#pragma once
// The whole service assembled: database prepared (migrations, optional demo seed),
// translation catalog loaded, HTTP server ready to bind. Used by main and by the tests.
#include <memory>
#include <optional>
#include <string>

#include "areas/auth/login_throttle.h"
#include "areas/translations/translations_store.h"
#include "core/app_context.h"
#include "core/demo_seed.h"
#include "core/sandbox_settings.h"
#include "http/server.h"

struct ServiceSetup {
  std::string dbPath;
  ServiceConfig config;
  std::optional<SeedOptions> demo;  // seed the demo organizer when set
};

class Service {
 public:
  Service(const ServiceSetup& setup, const Clock& clock);

  int bind(const std::string& address, int port) { return m_server->bind(address, port); }
  bool run() { return m_server->run(); }
  void stop() { m_server->stop(); }

  const SeedResult& seedResult() const { return m_seed; }
  int migrationsApplied() const { return m_migrations; }
  DbPool& db() { return m_pool; }
  const std::vector<RouteInfo>& routes() const { return m_server->routes(); }

 private:
  ServiceConfig m_config;
  DbPool m_pool;
  TranslationsCatalog m_translations;
  LoginThrottle m_loginThrottle;
  SandboxSettings m_settings;
  SeedResult m_seed;
  int m_migrations = 0;
  std::unique_ptr<SandboxServer> m_server;
};
