#pragma once
// Command-line flags of zentia-sandbox.
#include <cstdint>
#include <string>
#include <vector>

struct Options {
  std::string address = "127.0.0.1";
  int port = 47810;
  std::string dbPath = "zentia-sandbox.db";
  std::string seed;  // "" (none) or "demo"
  std::int64_t scale = 400;
  std::int64_t tokenTtl = 3600;
  int deletionGraceDays = 30;
  std::int64_t supportReplyDelay = 20;
  std::string demoEmail = "demo@zentia.test";
  std::string demoPassword = "demo12345";
  std::string mediaDir;  // "" puts uploads in a "media" folder beside the database
  std::string publicHost = "zentia.test";
  std::string telegramBot = "zentia_demo_bot";
  std::string dnsResolver = "stub";
  std::string updatesDir;  // "" (no desktop packages offered from a folder)
  bool help = false;
};

// Throws std::invalid_argument with a message naming the offending flag.
Options parseOptions(const std::vector<std::string>& args);
std::string usageText();
