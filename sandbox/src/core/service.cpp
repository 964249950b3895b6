#include "core/service.h"

#include <filesystem>

#include "core/embedded.h"
#include "db/migrations.h"

namespace {
ThrottleRules throttleRules(const ServiceConfig& config) {
  ThrottleRules rules;
  rules.pairFreeFailures = config.loginFreeFailures;
  rules.clientFreeFailures = config.loginClientFreeFailures;
  rules.maxWaitSeconds = config.loginMaxWaitSeconds;
  return rules;
}
}  // namespace

// Members are initialized in declaration order, so m_config is already filled when throttleRules()
// reads it.
Service::Service(const ServiceSetup& setup, const Clock& clock)
    : m_config(setup.config),
      m_pool(setup.dbPath, 16, setup.config.dbBusyTimeoutMs),
      m_loginThrottle(throttleRules(m_config)) {
  initCrypto();
  if (m_config.mediaDir.empty())
    m_config.mediaDir = (std::filesystem::path(setup.dbPath).parent_path() / "media").string();
  m_settings = SandboxSettings::loadOrCreate(SandboxSettings::pathFor(setup.dbPath));
  {
    auto db = m_pool.lease();
    // Migrations come first because seeding and the catalog both query tables. The lease goes back
    // to the pool at the end of the block.
    m_migrations = applyMigrations(*db);
    if (setup.demo) m_seed = seedDemo(*db, clock, *setup.demo);
    m_translations = TranslationsCatalog::load(*db, clock, embedded::locales());
  }
  // The context refers to members of this object; m_server is declared last and is therefore
  // destroyed before them.
  m_server = std::make_unique<SandboxServer>(
      AppContext{m_pool, clock, m_config, m_translations, m_loginThrottle, &m_settings});
}
