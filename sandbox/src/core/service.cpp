#include "core/service.h"

#include "core/embedded.h"
#include "db/migrations.h"

Service::Service(const ServiceSetup& setup, const Clock& clock) : m_config(setup.config), m_pool(setup.dbPath, 16) {
  initCrypto();
  {
    auto db = m_pool.lease();
    m_migrations = applyMigrations(*db);
    if (setup.demo) m_seed = seedDemo(*db, clock, *setup.demo);
    m_translations = TranslationsCatalog::load(*db, clock, embedded::locales());
  }
  m_server = std::make_unique<SandboxServer>(AppContext{m_pool, clock, m_config, m_translations});
}
