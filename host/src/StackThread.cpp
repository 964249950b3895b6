/*
 * Runs a callable on a new thread with a chosen stack size and blocks until it ends. The job and
 * its result live on the caller's stack and are passed by pointer, which works only because the
 * caller joins before returning.
 */
#include "StackThread.h"

#include <pthread.h>

#include <exception>

namespace {

struct Job {
    const std::function<void()>* work;
    const char* name;
    // Starts as Finished, so the thread writes it only on failure.
    StackThreadResult result{StackThreadResult::Status::Finished, {}};
};

void* trampoline(void* arg)
{
    auto* job = static_cast<Job*>(arg);
    // Linux accepts at most 15 characters; a longer name fails and is ignored.
    pthread_setname_np(pthread_self(), job->name);
    // An exception leaving a thread's start function would end the process.
    try {
        (*job->work)();
    } catch (const std::exception& e) {
        job->result = {StackThreadResult::Status::Panicked, e.what()};
    } catch (...) {
        job->result = {StackThreadResult::Status::Panicked, "unknown failure"};
    }
    return nullptr;
}

} // namespace

StackThreadResult runOnStackThread(const char* name, std::size_t stackBytes, const std::function<void()>& job)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return {StackThreadResult::Status::CannotSpawn, {}};
    Job state{&job, name};
    pthread_t thread;
    // A stack size below the system's minimum fails here, and no thread is created.
    const bool spawned
        = pthread_attr_setstacksize(&attr, stackBytes) == 0 && pthread_create(&thread, &attr, trampoline, &state) == 0;
    pthread_attr_destroy(&attr);
    if (!spawned)
        return {StackThreadResult::Status::CannotSpawn, {}};
    pthread_join(thread, nullptr);
    return state.result;
}
