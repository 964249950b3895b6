// Failed sign-in counting per (e-mail, client address) and per client address, with the
// clock given explicitly.
#include "areas/auth/login_throttle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int64_t kNow = 1'750'000'000;
constexpr const char* kOwner = "owner@zentia.test";

// One attempt that fails: answers 0 when it was admitted, else the wait it was refused with.
std::int64_t fail(LoginThrottle& throttle, const std::string& email, const std::string& client,
                  std::int64_t now = kNow) {
  auto attempt = throttle.tryAdmit(email, client, now);
  EXPECT_TRUE(attempt.has_value()) << "no attempt was in flight, yet this one was held back";
  return attempt ? attempt->wait() : -1;
}  // the admitted attempt ends here, failed

std::int64_t failTimes(LoginThrottle& throttle, int times, const std::string& email, const std::string& client,
                       std::int64_t now = kNow) {
  for (int i = 0; i < times; ++i) EXPECT_EQ(fail(throttle, email, client, now), 0) << "attempt " << i + 1;
  return fail(throttle, email, client, now);
}

TEST(LoginThrottleTest, FailuresPastTheFreeOnesDoubleTheWait) {
  LoginThrottle throttle;
  EXPECT_EQ(failTimes(throttle, 5, kOwner, "10.0.0.1"), 1);
  EXPECT_EQ(fail(throttle, kOwner, "10.0.0.1", kNow + 1), 0);
  EXPECT_EQ(fail(throttle, kOwner, "10.0.0.1", kNow + 1), 2);
  EXPECT_EQ(fail(throttle, kOwner, "10.0.0.1", kNow + 3), 0);
  EXPECT_EQ(fail(throttle, kOwner, "10.0.0.1", kNow + 3), 4);
}

TEST(LoginThrottleTest, TheWaitStopsAtTheMaximum) {
  LoginThrottle throttle(ThrottleRules{5, 1000, 900, 3600});
  auto now = kNow;
  std::int64_t wait = 0;
  // Waits out every lock: 1, 2, 4 ... 512 s, then the maximum.
  for (int i = 0; i < 40 && wait < 900; ++i) {
    wait = fail(throttle, kOwner, "10.0.0.1", now);
    EXPECT_LE(wait, 900);
    if (wait < 900) now += wait;
  }
  EXPECT_EQ(wait, 900);
  now += wait;
  EXPECT_EQ(fail(throttle, kOwner, "10.0.0.1", now), 0);
  EXPECT_EQ(fail(throttle, kOwner, "10.0.0.1", now), 900);
}

TEST(LoginThrottleTest, AnotherClientOfTheSameEmailIsNotLockedOut) {
  LoginThrottle throttle;
  EXPECT_GT(failTimes(throttle, 5, kOwner, "203.0.113.9"), 0);
  auto owner = throttle.tryAdmit(kOwner, "10.0.0.1", kNow);
  ASSERT_TRUE(owner && owner->admitted());
  owner->succeeded();
}

TEST(LoginThrottleTest, OneClientTryingManyEmailsIsLimited) {
  LoginThrottle throttle;
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(fail(throttle, "guess" + std::to_string(i) + "@zentia.test", "203.0.113.9"), 0);
  EXPECT_EQ(fail(throttle, "guess-next@zentia.test", "203.0.113.9"), 1);
  // Other clients are not affected.
  EXPECT_EQ(fail(throttle, "guess-next@zentia.test", "10.0.0.1"), 0);
}

TEST(LoginThrottleTest, AttemptsInFlightHoldBackThoseBeyondTheAllowance) {
  LoginThrottle throttle;
  std::vector<LoginThrottle::Attempt> inFlight;
  for (int i = 0; i < 5; ++i) {
    auto attempt = throttle.tryAdmit(kOwner, "10.0.0.1", kNow);
    ASSERT_TRUE(attempt && attempt->admitted()) << i;
    inFlight.push_back(std::move(*attempt));
  }
  // A sixth would pass a plain check, since nothing has failed yet; it must wait instead.
  EXPECT_FALSE(throttle.tryAdmit(kOwner, "10.0.0.1", kNow).has_value());
  // Another e-mail of the same client is still within both allowances.
  EXPECT_TRUE(throttle.tryAdmit("other@zentia.test", "10.0.0.1", kNow).has_value());
  inFlight.clear();  // all five fail
  auto sixth = throttle.tryAdmit(kOwner, "10.0.0.1", kNow);
  ASSERT_TRUE(sixth.has_value());
  EXPECT_EQ(sixth->wait(), 1);
}

TEST(LoginThrottleTest, RightPasswordsInFlightLetTheNextOnesIn) {
  LoginThrottle throttle;
  std::vector<LoginThrottle::Attempt> inFlight;
  for (int i = 0; i < 5; ++i) inFlight.push_back(std::move(*throttle.tryAdmit(kOwner, "10.0.0.1", kNow)));
  EXPECT_FALSE(throttle.tryAdmit(kOwner, "10.0.0.1", kNow).has_value());
  inFlight.front().succeeded();
  auto next = throttle.tryAdmit(kOwner, "10.0.0.1", kNow);
  ASSERT_TRUE(next && next->admitted());
  next->succeeded();
  for (auto& a : inFlight) a.succeeded();
  // A client that signs in rightly, again and again, is never held back.
  for (int i = 0; i < 50; ++i) {
    auto attempt = throttle.tryAdmit("door" + std::to_string(i % 3) + "@zentia.test", "10.0.0.1", kNow);
    ASSERT_TRUE(attempt && attempt->admitted()) << i;
    attempt->succeeded();
  }
}

TEST(LoginThrottleTest, SuccessStartsThePairAfresh) {
  LoginThrottle throttle;
  EXPECT_EQ(failTimes(throttle, 3, kOwner, "10.0.0.1"), 0);  // four failures
  throttle.tryAdmit(kOwner, "10.0.0.1", kNow)->succeeded();
  EXPECT_EQ(failTimes(throttle, 5, kOwner, "10.0.0.1"), 1);
}

TEST(LoginThrottleTest, EmailsDifferingInCaseShareTheirCount) {
  LoginThrottle throttle;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fail(throttle, i % 2 ? "Owner@Zentia.Test" : kOwner, "10.0.0.1"), 0);
  EXPECT_EQ(fail(throttle, "OWNER@zentia.test", "10.0.0.1"), 1);
}

TEST(LoginThrottleTest, OldFailuresAreForgotten) {
  LoginThrottle throttle;
  EXPECT_EQ(failTimes(throttle, 3, kOwner, "10.0.0.1"), 0);  // four failures
  // More failures an hour and more later start a new count instead of locking.
  EXPECT_EQ(failTimes(throttle, 3, kOwner, "10.0.0.1", kNow + 3601), 0);
  // Many made-up e-mails long ago leave no limit behind.
  for (int i = 0; i < 12000; ++i)
    throttle.tryAdmit("x" + std::to_string(i) + "@zentia.test", "198.51.100." + std::to_string(i % 250), kNow);
  EXPECT_EQ(fail(throttle, "late@zentia.test", "198.51.100.1", kNow + 7200), 0);
}

}  // namespace
