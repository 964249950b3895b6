#pragma once
// What every handler family receives: the database pool, the clock, the settings and the
// state kept in memory across calls.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/db.h"
#include "util/clock.h"
#include "util/crypto.h"

class TranslationsCatalog;
class LoginThrottle;
struct SandboxSettings;

struct ServiceConfig {
  std::int64_t tokenTtlSeconds = 3600;
  // How long after its expiry a token can still be exchanged for a new one.
  std::int64_t refreshWindowSeconds = 30 * 86400;
  int deletionGraceDays = 30;
  // How long after its creation a support ticket gets the staff's canned first reply.
  std::int64_t supportReplyDelaySeconds = 20;
  PasswordCost passwordCost = PasswordCost::Interactive;
  // The largest request body of any call. The largest the API expects is an offline
  // check-in upload of kMaxSyncBatchItems items, well under a megabyte; past this limit a
  // body is refused before it is read.
  std::size_t maxBodyBytes = 16 * 1024 * 1024;
  // How long a connection may wait for its next bytes of a request, and for the next
  // request on a kept-alive connection.
  int readTimeoutSeconds = 5;
  int keepAliveSeconds = 2;
  // How long a write waits for another writer before the call is answered 503.
  int dbBusyTimeoutMs = 5000;
  // Failed sign-ins allowed before each further failure imposes a wait: per e-mail and
  // client address, and per client address over all e-mails.
  int loginFreeFailures = 5;
  int loginClientFreeFailures = 20;
  std::int64_t loginMaxWaitSeconds = 900;
  // The approximate location answered to every client (the sandbox cannot locate anyone).
  double locationLat = 44.8176;
  double locationLng = 20.4569;
  // Uploaded organizer logos live here; empty means a "media" folder beside the database.
  std::string mediaDir;
  std::size_t maxLogoBytes = 10 * 1024 * 1024;
  // Event pictures (card photos and description images) and card films.
  std::size_t maxEventImageBytes = 10 * 1024 * 1024;
  std::size_t maxEventVideoBytes = 100 * 1024 * 1024;
  double maxEventVideoSeconds = 30;
  // The largest body of an upload route: the largest file plus room for the multipart framing.
  std::size_t maxUploadBodyBytes() const { return maxEventVideoBytes + 1024 * 1024; }
  // The service's public domain: organizers' subdomains live under it.
  std::string publicHost = "zentia.test";
  // The service's Telegram bot, named in the deep links of link tokens, and how long a token lasts.
  std::string telegramBot = "zentia_demo_bot";
  std::string telegramLinkBase = "https://t.me/";
  std::int64_t telegramLinkTtlSeconds = 600;
  // The bot proves its calls with this secret; while it is empty the bot's endpoint is closed.
  std::string telegramBotSecret;
  // Where custom-domain checks look their TXT records up; "stub" answers from the
  // dns_stub_records table (the only resolver this build has).
  std::string dnsResolver = "stub";
  // Desktop update packages the update endpoint offers besides the desktop_releases rows;
  // empty for none.
  std::string updatesDir;
};

struct AppContext {
  DbPool& db;
  const Clock& clock;
  const ServiceConfig& config;
  const TranslationsCatalog& translations;
  LoginThrottle& loginThrottle;
  // The installation's settings file; null only in contexts a test assembles by hand.
  const SandboxSettings* settings = nullptr;
};
