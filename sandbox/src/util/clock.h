#pragma once
// Time source in whole Unix seconds. Everything that compares times asks a Clock, so tests
// can move time forward instead of sleeping.
#include <atomic>
#include <chrono>
#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t now() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t start) : m_now(start) {}
  std::int64_t now() const override { return m_now.load(); }
  void advance(std::int64_t seconds) { m_now += seconds; }

 private:
  std::atomic<std::int64_t> m_now;
};
