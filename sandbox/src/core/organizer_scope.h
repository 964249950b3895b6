#pragma once
// The signed-in organizer's side of one call: one leased database connection and the moment
// of the call. Handlers run their work through read() or write(); write() owns the
// transaction, so a handler cannot leave half of its changes behind.
#include <chrono>
#include <cstdint>
#include <string>
#include <type_traits>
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
  // any exception rolls back everything it wrote. A reply tells how long the write lock was
  // held (Server-Timing "db-write"), since every other writer waits that long: it is the
  // figure the load benchmark watches.
  template <class Work>
  static auto write(Call& call, Work&& work) {
    return write(call, std::forward<Work>(work),
                 [](OrganizerScope&, auto&& result) { return std::forward<decltype(result)>(result); });
  }

  // As write(work), then then(scope, what work answered) after the commit, on the same
  // connection: for the part of an answer that only reads and need not keep every other
  // writer waiting, such as counters over a whole event.
  template <class Work, class Then>
  static auto write(Call& call, Work&& work, Then&& then) {
    OrganizerScope scope(call);
    std::chrono::duration<double, std::milli> held{};
    auto written = [&] {
      Tx tx(scope.db());
      auto locked = std::chrono::steady_clock::now();
      auto result = std::forward<Work>(work)(scope);
      tx.commit();
      held = std::chrono::steady_clock::now() - locked;
      return result;
    }();
    auto answer = std::forward<Then>(then)(scope, std::move(written));
    if constexpr (std::is_same_v<decltype(answer), Reply>)
      answer.headers.emplace_back("Server-Timing", "db-write;dur=" + std::to_string(held.count()));
    return answer;
  }

 private:
  Call& m_call;
  DbPool::Lease m_db;
  std::int64_t m_now;
};
