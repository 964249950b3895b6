#pragma once
// The signed-in organizer's side of one call: one leased database connection and the moment
// of the call. Handlers run their work through read() or write(); write() owns the
// transaction, so a handler cannot leave half of its changes behind.
#include <cstdint>
#include <utility>

#include "db/db.h"
#include "http/request.h"

class OrganizerScope {
 public:
  explicit OrganizerScope(Call& call) : m_call(call), m_db(call.app().db.lease()), m_now(call.app().clock.now()) {}

  Call& call() const { return m_call; }
  AppContext& app() const { return m_call.app(); }
  Db& db() const { return *m_db; }
  const Principal& principal() const { return m_call.principal(); }
  std::int64_t organizerId() const { return principal().organizerId; }
  std::int64_t now() const { return m_now; }

  // Runs work(scope) on one connection, without a transaction of its own, and answers
  // what the work answers.
  template <class Work>
  static auto read(Call& call, Work&& work) {
    OrganizerScope scope(call);
    return std::forward<Work>(work)(scope);
  }

  // Runs work(scope) inside one immediate transaction, committed only when work returns;
  // any exception rolls back everything it wrote.
  template <class Work>
  static auto write(Call& call, Work&& work) {
    OrganizerScope scope(call);
    Tx tx(scope.db());
    auto result = std::forward<Work>(work)(scope);
    tx.commit();
    return result;
  }

 private:
  Call& m_call;
  DbPool::Lease m_db;
  std::int64_t m_now;
};
