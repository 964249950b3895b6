#pragma once
// A real service on 127.0.0.1 with a fresh temporary database per test, a clock the test
// moves by hand, and small helpers for calls and expectations.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "core/service.h"
#include "util/clock.h"

using nlohmann::json;

inline constexpr std::int64_t kTestStart = 1'750'000'000;  // 2025-06-15T15:06:40Z
inline constexpr const char* kDemoEmail = "demo@zentia.test";
inline constexpr const char* kDemoPassword = "demo-password-1";

struct Response {
  int status = 0;
  json body;  // null when the body is empty or not JSON
  std::string raw;
  httplib::Headers headers;
  std::string header(const std::string& name) const;
};

struct Case {
  std::string name;
  std::string method;
  std::string path;  // relative to the API base
  std::string body;  // raw request body; empty for none
  bool withToken;    // send the demo organizer's token
  int status;
  std::string pointer;  // JSON pointer into the answer; empty to check the status only
  json value;
};

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adjusts the setup before the service starts; tests override it for special settings.
  virtual void configure(ServiceSetup&) {}

  Response call(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "", const httplib::Headers& headers = {});
  Response callJson(const std::string& method, const std::string& path, const json& body,
                    const std::string& token = "");
  std::string login(const std::string& email, const std::string& password);
  std::string demoToken();
  // Registers a new organizer account and answers its token.
  std::string registerAccount(const std::string& name, const std::string& email,
                              const std::string& password = "password-123");
  void runCases(const std::vector<Case>& cases);

  Db& db() { return **m_lease; }

  ManualClock clock{kTestStart};
  std::filesystem::path dir;
  std::unique_ptr<Service> service;
  int port = 0;

 private:
  std::thread m_thread;
  std::optional<DbPool::Lease> m_lease;
  std::string m_demoToken;
};
