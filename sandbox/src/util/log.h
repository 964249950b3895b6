#pragma once
// Service log on standard error, one line per entry, safe from any thread.
#include <iostream>
#include <mutex>
#include <string_view>

inline void logLine(std::string_view level, std::string_view message) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cerr << "[" << level << "] " << message << std::endl;
}
