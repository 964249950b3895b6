#include "areas/auth/login_throttle.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {
// E-mails are compared without regard to case, as the accounts table does.
std::string pairKey(const std::string& email, const std::string& client) {
  std::string key = client + '\n';
  for (unsigned char c : email) key += static_cast<char>(std::tolower(c));
  return key;
}

// Bounds the memory an attacker can fill with made-up e-mails: past this many entries,
// expired ones are dropped, at most once a minute so that the sweep stays cheap.
constexpr std::size_t kSweepAbove = 10000;
constexpr std::int64_t kSweepEverySeconds = 60;
// Attempts in flight settle within a password check; a wait this long means something is
// stuck, and the caller is refused rather than held.
constexpr auto kLongestQueueWait = std::chrono::seconds(10);
}  // namespace

LoginThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : m_throttle(other.m_throttle),
      m_pair(std::move(other.m_pair)),
      m_client(std::move(other.m_client)),
      m_now(other.m_now),
      m_wait(other.m_wait) {
  other.m_throttle = nullptr;
}

LoginThrottle::Attempt::~Attempt() {
  if (m_throttle) m_throttle->settle(*this, false);
}

void LoginThrottle::Attempt::succeeded() {
  if (!m_throttle) return;
  m_throttle->settle(*this, true);
  m_throttle = nullptr;
}

LoginThrottle::Attempt LoginThrottle::admit(const std::string& email, const std::string& client, std::int64_t now) {
  auto key = pairKey(email, client);
  std::unique_lock lock(m_mutex);
  auto deadline = std::chrono::steady_clock::now() + kLongestQueueWait;
  for (;;) {
    if (auto decided = decide(key, client, now)) return std::move(*decided);
    if (m_settled.wait_until(lock, deadline) == std::cv_status::timeout) return Attempt(nullptr, {}, {}, now, 1);
  }
}

std::optional<LoginThrottle::Attempt> LoginThrottle::tryAdmit(const std::string& email, const std::string& client,
                                                              std::int64_t now) {
  std::lock_guard lock(m_mutex);
  return decide(pairKey(email, client), client, now);
}

std::optional<LoginThrottle::Attempt> LoginThrottle::decide(const std::string& key, const std::string& client,
                                                            std::int64_t now) {
  if (m_pairs.size() + m_clients.size() > kSweepAbove && now - m_lastSweep >= kSweepEverySeconds) forgetOld(now);
  auto& pair = m_pairs[key];
  auto& byClient = m_clients[client];
  for (auto* entry : {&pair, &byClient})
    if (entry->lastFailedAt < now - m_rules.memorySeconds) entry->failures = 0;
  auto wait = std::max(pair.lockedUntil, byClient.lockedUntil) - now;
  if (wait > 0) return Attempt(nullptr, {}, {}, now, wait);
  bool withinAllowance = pair.failures + pair.inFlight < m_rules.pairFreeFailures &&
                         byClient.failures + byClient.inFlight < m_rules.clientFreeFailures;
  // Past the allowance attempts go one at a time, each judged after the one before it.
  if (!withinAllowance && (pair.inFlight > 0 || byClient.inFlight > 0)) return std::nullopt;
  ++pair.inFlight;
  ++byClient.inFlight;
  return Attempt(this, key, client, now, 0);
}

void LoginThrottle::settle(const Attempt& attempt, bool success) {
  {
    std::lock_guard lock(m_mutex);
    auto& pair = m_pairs[attempt.m_pair];
    auto& byClient = m_clients[attempt.m_client];
    --pair.inFlight;
    --byClient.inFlight;
    if (success) {
      pair.failures = 0;
      pair.lockedUntil = 0;
      if (pair.inFlight == 0) m_pairs.erase(attempt.m_pair);
    } else {
      countFailure(pair, m_rules.pairFreeFailures, attempt.m_now);
      countFailure(byClient, m_rules.clientFreeFailures, attempt.m_now);
    }
  }
  m_settled.notify_all();
}

void LoginThrottle::countFailure(Entry& entry, int freeFailures, std::int64_t now) const {
  entry.failures = entry.lastFailedAt < now - m_rules.memorySeconds ? 1 : entry.failures + 1;
  entry.lastFailedAt = now;
  // Each failure past the free ones doubles the wait: 1 s, 2 s, 4 s ... up to the maximum.
  if (entry.failures >= freeFailures) {
    auto exponent = std::min(entry.failures - freeFailures, 20);
    entry.lockedUntil = now + std::min<std::int64_t>(std::int64_t{1} << exponent, m_rules.maxWaitSeconds);
  }
}

void LoginThrottle::forgetOld(std::int64_t now) {
  auto expired = [&](const auto& item) {
    const auto& e = item.second;
    return e.inFlight == 0 && e.lastFailedAt < now - m_rules.memorySeconds && e.lockedUntil <= now;
  };
  m_lastSweep = now;
  std::erase_if(m_pairs, expired);
  std::erase_if(m_clients, expired);
}
