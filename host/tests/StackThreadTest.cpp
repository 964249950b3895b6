/*
 * Runs small jobs through runOnStackThread and checks its three outcomes: finished with the
 * requested stack and name, ended by an exception, or never started.
 */
#include "StackThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <stdexcept>

TEST(StackThread, RunsTheJobOnAThreadWithTheRequestedStack)
{
    std::size_t stack = 0;
    char name[32] = {};
    const auto r = runOnStackThread("ctx-test", 8u << 20, [&] {
        // These calls describe the calling thread, so they have to run inside the job.
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        pthread_getname_np(pthread_self(), name, sizeof name);
    });
    EXPECT_EQ(r.status, StackThreadResult::Status::Finished);
    // 8u << 20 is 8 MiB; the system may round up, hence no exact match.
    EXPECT_GE(stack, 8u << 20);
    EXPECT_STREQ(name, "ctx-test");
}

TEST(StackThread, ReportsAFailingJobAsPanicked)
{
    const auto r = runOnStackThread("ctx-test", 8u << 20, [] { throw std::runtime_error("no page"); });
    EXPECT_EQ(r.status, StackThreadResult::Status::Panicked);
    EXPECT_EQ(r.what, "no page");
}

TEST(StackThread, ReportsAnImpossibleStackAsCannotSpawn)
{
    // One byte is below the smallest stack pthreads accept.
    const auto r = runOnStackThread("ctx-test", 1, [] {});
    EXPECT_EQ(r.status, StackThreadResult::Status::CannotSpawn);
}
