#pragma once
// RAII wrappers over SQLite: a connection (Db), a prepared statement (Stmt), a transaction
// (Tx) and a small pool of connections shared by the server's worker threads.
// Values reach SQL only through bound parameters.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Another connection held the database for longer than the busy timeout.
struct DbBusy : DbError {
  using DbError::DbError;
};

class Db {
 public:
  // Statements that find the database locked by another connection retry for up to
  // busyTimeoutMs before they fail with DbBusy. onWait, when set, is called once each time
  // a statement starts waiting.
  explicit Db(const std::string& path, int busyTimeoutMs = 5000, std::function<void()> onWait = {});
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Runs SQL text without parameters (schema, pragmas, transaction control).
  void exec(std::string_view sql);
  std::int64_t lastInsertId() const;
  int changes() const;
  sqlite3* handle() const { return m_db; }

 private:
  static int onBusy(void* self, int attempt);
  sqlite3* m_db = nullptr;
  int m_busyTimeoutMs;
  std::function<void()> m_onWait;
  std::chrono::steady_clock::time_point m_waitStarted;
};

class Stmt {
 public:
  Stmt(Db& db, std::string_view sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& bind(int index, std::int64_t value);
  Stmt& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Stmt& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  Stmt& bind(int index, double value);
  Stmt& bind(int index, std::string_view value);
  Stmt& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Stmt& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Stmt& bind(int index, std::nullptr_t);
  template <class T>
  Stmt& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }
  // Binds the arguments to parameters 1..n.
  template <class... A>
  Stmt& with(const A&... args) {
    int i = 0;
    (bind(++i, args), ...);
    return *this;
  }

  // Advances to the next row; false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  // Clears bindings and rewinds, for reuse in loops.
  void reset();

  bool isNull(int col) const;
  std::int64_t integer(int col) const;
  double real(int col) const;
  std::string text(int col) const;
  // The text of a column without a copy; valid until the next step, reset or column read.
  std::string_view textView(int col) const;
  std::optional<std::int64_t> optInteger(int col) const;
  std::optional<double> optReal(int col) const;
  std::optional<std::string> optText(int col) const;

 private:
  void check(int rc, const char* what) const;
  sqlite3_stmt* m_stmt = nullptr;
  sqlite3* m_db = nullptr;
};

class Tx {
 public:
  // Immediate transactions take the write lock at once, so two writers never deadlock
  // trying to upgrade read locks.
  enum class Mode { Deferred, Immediate };
  explicit Tx(Db& db, Mode mode = Mode::Immediate);
  ~Tx();
  void commit();

 private:
  Db& m_db;
  bool m_done = false;
};

class DbPool {
 public:
  DbPool(std::string path, std::size_t maxConnections, int busyTimeoutMs = 5000);

  class Lease {
   public:
    Lease(DbPool& pool, std::unique_ptr<Db> db) : m_pool(&pool), m_db(std::move(db)) {}
    Lease(Lease&&) = default;
    ~Lease();
    Db& operator*() const { return *m_db; }
    Db* operator->() const { return m_db.get(); }

   private:
    DbPool* m_pool;
    std::unique_ptr<Db> m_db;
  };

  Lease lease();
  // A connection only if one is free or may be opened at once; never waits. For work that
  // can do without a second connection: waiting for one while holding another could leave
  // every caller waiting on the others.
  std::optional<Lease> tryLease();
  const std::string& path() const { return m_path; }
  // Called whenever a connection of the pool starts waiting for a lock another connection
  // holds: lets a test act at the moment a call is known to be waiting.
  void setWaitObserver(std::function<void()> observer);

 private:
  Lease take(std::unique_lock<std::mutex>& lock);  // with a connection free or allowed
  void noteWait();
  std::string m_path;
  std::size_t m_max;
  int m_busyTimeoutMs;
  std::size_t m_open = 0;
  std::vector<std::unique_ptr<Db>> m_idle;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::mutex m_observerMutex;
  std::function<void()> m_waitObserver;
};
