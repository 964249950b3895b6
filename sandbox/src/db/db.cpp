#include "db/db.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {
// SQLITE_BUSY and SQLITE_LOCKED, also in their extended forms, mean "try again later".
[[noreturn]] void fail(int rc, const std::string& message) {
  int primary = rc & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw DbBusy(message);
  throw DbError(message);
}
// SQLite as packaged counts every allocation it makes under one process-wide lock, so two
// connections reading at once on two threads queue for it on each allocation. Nothing here
// reads those counts (no soft heap limit, no memory figures). The setting must precede
// SQLite's start-up, hence before the first connection opens; should SQLite have started
// already, the call is refused and the counting stays, which costs time only.
void stopCountingMemory() {
  static const bool done = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)done;
}
}  // namespace

Db::Db(const std::string& path, int busyTimeoutMs, std::function<void()> onWait)
    : m_busyTimeoutMs(busyTimeoutMs), m_onWait(std::move(onWait)) {
  stopCountingMemory();
  int rc =
      sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    sqlite3_close(m_db);
    m_db = nullptr;
    throw DbError("cannot open database " + path + ": " + msg);
  }
  sqlite3_busy_handler(m_db, &Db::onBusy, this);
  // WAL with NORMAL sync survives a killed process without corruption; only the last
  // transactions before a power loss may be lost.
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  // Reports read whole indexes of a few hundred thousand rows: mapped pages and a larger
  // page cache spare them a read call and a copy per page.
  exec("PRAGMA mmap_size=268435456; PRAGMA cache_size=-32768;");
}

// What sqlite3_busy_timeout does, with a call when the wait begins: short naps first, since
// most writes that hold the lock end within a few milliseconds, then longer ones.
int Db::onBusy(void* self, int attempt) {
  auto& db = *static_cast<Db*>(self);
  auto now = std::chrono::steady_clock::now();
  if (attempt == 0) {
    db.m_waitStarted = now;
    if (db.m_onWait) db.m_onWait();
  }
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - db.m_waitStarted).count();
  if (waited >= db.m_busyTimeoutMs) return 0;
  static constexpr int naps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  auto nap = naps[std::min<std::size_t>(static_cast<std::size_t>(attempt), std::size(naps) - 1)];
  sqlite3_sleep(static_cast<int>(std::min<long long>(nap, db.m_busyTimeoutMs - waited)));
  return 1;
}

Db::~Db() {
  if (m_db) sqlite3_close_v2(m_db);
}

void Db::exec(std::string_view sql) {
  std::string text(sql);
  char* err = nullptr;
  if (int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    fail(rc, "SQL failed: " + msg);
  }
}

std::int64_t Db::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
int Db::changes() const { return sqlite3_changes(m_db); }

Stmt::Stmt(Db& db, std::string_view sql) : m_db(db.handle()) {
  int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc, std::string("prepare failed: ") + sqlite3_errmsg(m_db) + " in: " + std::string(sql));
}

Stmt::~Stmt() { sqlite3_finalize(m_stmt); }

void Stmt::check(int rc, const char* what) const {
  if (rc != SQLITE_OK) throw DbError(std::string(what) + ": " + sqlite3_errmsg(m_db));
}

Stmt& Stmt::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(m_stmt, index, value), "bind");
  return *this;
}
Stmt& Stmt::bind(int index, double value) {
  check(sqlite3_bind_double(m_stmt, index, value), "bind");
  return *this;
}
Stmt& Stmt::bind(int index, std::string_view value) {
  check(sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
  return *this;
}
Stmt& Stmt::bind(int index, std::nullptr_t) {
  check(sqlite3_bind_null(m_stmt, index), "bind");
  return *this;
}

bool Stmt::step() {
  int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(rc, std::string("step failed: ") + sqlite3_errmsg(m_db));
}

void Stmt::run() {
  while (step()) {
  }
}

void Stmt::reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

bool Stmt::isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
std::int64_t Stmt::integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
double Stmt::real(int col) const { return sqlite3_column_double(m_stmt, col); }
std::string Stmt::text(int col) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, col))) : std::string();
}
std::string_view Stmt::textView(int col) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, col))) : std::string_view();
}
std::optional<std::int64_t> Stmt::optInteger(int col) const {
  if (isNull(col)) return std::nullopt;
  return integer(col);
}
std::optional<double> Stmt::optReal(int col) const {
  if (isNull(col)) return std::nullopt;
  return real(col);
}
std::optional<std::string> Stmt::optText(int col) const {
  if (isNull(col)) return std::nullopt;
  return text(col);
}

Tx::Tx(Db& db, Mode mode) : m_db(db) { m_db.exec(mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN"); }

Tx::~Tx() {
  if (!m_done) {
    try {
      m_db.exec("ROLLBACK");
    } catch (...) {
    }
  }
}

void Tx::commit() {
  m_db.exec("COMMIT");
  m_done = true;
}

DbPool::DbPool(std::string path, std::size_t maxConnections, int busyTimeoutMs)
    : m_path(std::move(path)), m_max(maxConnections), m_busyTimeoutMs(busyTimeoutMs) {}

DbPool::Lease DbPool::lease() {
  std::unique_lock lock(m_mutex);
  m_cv.wait(lock, [&] { return !m_idle.empty() || m_open < m_max; });
  return take(lock);
}

std::optional<DbPool::Lease> DbPool::tryLease() {
  std::unique_lock lock(m_mutex);
  if (m_idle.empty() && m_open >= m_max) return std::nullopt;
  return take(lock);
}

DbPool::Lease DbPool::take(std::unique_lock<std::mutex>& lock) {
  if (!m_idle.empty()) {
    auto db = std::move(m_idle.back());
    m_idle.pop_back();
    return Lease(*this, std::move(db));
  }
  ++m_open;
  lock.unlock();
  try {
    return Lease(*this, std::make_unique<Db>(m_path, m_busyTimeoutMs, [this] { noteWait(); }));
  } catch (...) {
    std::lock_guard relock(m_mutex);
    --m_open;
    m_cv.notify_one();
    throw;
  }
}

DbPool::Lease::~Lease() {
  if (!m_db) return;
  std::lock_guard lock(m_pool->m_mutex);
  m_pool->m_idle.push_back(std::move(m_db));
  m_pool->m_cv.notify_one();
}

void DbPool::setWaitObserver(std::function<void()> observer) {
  std::lock_guard lock(m_observerMutex);
  m_waitObserver = std::move(observer);
}

void DbPool::noteWait() {
  std::lock_guard lock(m_observerMutex);
  if (m_waitObserver) m_waitObserver();
}
