#pragma once
// Failed sign-in bookkeeping, kept in memory. Failures count against two keys at once:
// the pair (e-mail, client address), so one client guessing one account is slowed down
// while the owner still signs in from elsewhere, and the client address alone, with a
// larger allowance, so that spreading guesses over many e-mails does not escape the limit.
//
// Attempts that run at the same time must not all pass one check before any of them has
// failed: an attempt is admitted only while the failures so far plus the attempts still in
// flight stay within the free allowance. Past it, a new attempt waits for those in flight
// to settle and is then judged as if it had come after them, so parallel guesses are held
// exactly like sequential ones, while parallel right passwords are only briefly queued.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

struct ThrottleRules {
  int pairFreeFailures = 5;     // per (e-mail, client) before each further failure imposes a wait
  int clientFreeFailures = 20;  // per client, over all e-mails
  std::int64_t maxWaitSeconds = 900;
  std::int64_t memorySeconds = 3600;  // failures older than this no longer count
};

class LoginThrottle {
 public:
  // One sign-in attempt. When admitted, it counts as failed when it ends unless
  // succeeded() was called; when refused, wait() says for how many seconds.
  class Attempt {
   public:
    Attempt(Attempt&& other) noexcept;
    Attempt& operator=(Attempt&&) = delete;
    ~Attempt();
    bool admitted() const { return m_throttle != nullptr; }
    std::int64_t wait() const { return m_wait; }
    void succeeded();

   private:
    friend class LoginThrottle;
    Attempt(LoginThrottle* throttle, std::string pair, std::string client, std::int64_t now, std::int64_t wait)
        : m_throttle(throttle), m_pair(std::move(pair)), m_client(std::move(client)), m_now(now), m_wait(wait) {}
    LoginThrottle* m_throttle;
    std::string m_pair;
    std::string m_client;
    std::int64_t m_now;
    std::int64_t m_wait;
  };

  explicit LoginThrottle(ThrottleRules rules = {}) : m_rules(rules) {}

  // Admits or refuses an attempt; while attempts in flight decide the outcome, waits for them.
  Attempt admit(const std::string& email, const std::string& client, std::int64_t now);
  // The same without waiting: nothing when attempts in flight must settle first.
  std::optional<Attempt> tryAdmit(const std::string& email, const std::string& client, std::int64_t now);

 private:
  struct Entry {
    int failures = 0;
    int inFlight = 0;
    std::int64_t lastFailedAt = 0;
    std::int64_t lockedUntil = 0;
  };
  std::optional<Attempt> decide(const std::string& pairKey, const std::string& client, std::int64_t now);
  void settle(const Attempt& attempt, bool success);
  void countFailure(Entry& entry, int freeFailures, std::int64_t now) const;
  void forgetOld(std::int64_t now);

  ThrottleRules m_rules;
  std::mutex m_mutex;
  std::condition_variable m_settled;
  std::unordered_map<std::string, Entry> m_pairs;
  std::unordered_map<std::string, Entry> m_clients;
  std::int64_t m_lastSweep = 0;
};
