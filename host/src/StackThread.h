#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs a job on a fresh named thread with the given stack size and waits for it.
struct StackThreadResult {
    enum class Status { Finished, CannotSpawn, Panicked };
    Status status;
    std::string what; // the failure's text when Panicked
};

StackThreadResult runOnStackThread(const char* name, std::size_t stackBytes, const std::function<void()>& job);
