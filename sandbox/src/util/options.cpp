/*
 * Turns a list of command-line arguments into an Options value and builds the help text from that
 * struct's defaults. parseOptions walks the list once, accepts both "--flag value" and
 * "--flag=value", and hands numbers to parseInt, which enforces an inclusive range. The first bad
 * argument ends parsing with std::invalid_argument, so a caller gets either a finished Options or
 * an exception. A flag given twice keeps its last value, and a flag left out keeps the struct's
 * default.
 */
#include "util/options.h"

#include <charconv>
#include <stdexcept>

#include "util/validate.h"

namespace {
// Converts the whole of value or throws; flag serves only to word the message. std::from_chars
// skips no leading spaces and takes no plus sign, so " 80" and "+80" are refused, as is an empty
// value.
std::int64_t parseInt(const std::string& flag, const std::string& value, std::int64_t min, std::int64_t max) {
  std::int64_t out = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
  // Three failures share one message: ec covers text without a number and 64-bit overflow, the end
  // check catches leftovers ("80a" stops at the "a"), and the last two tests apply the range, both
  // ends included.
  if (ec != std::errc() || end != value.data() + value.size() || out < min || out > max)
    throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", got \"" + value + "\"");
  return out;
}
}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i], value;
    bool inlineValue = false;
    // Splits at the first "=" only, so "--db=a=b" gives the flag "--db" and the value "a=b".
    // Arguments without the leading "--" stay whole.
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    // Parsing goes on after a help flag, so a bad argument further along still throws.
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      continue;
    }
    // Fetches the current flag's value. For the separate form it moves the loop's own index,
    // captured by reference, so the value is not read as a flag on the next turn; a branch must
    // therefore call it just once.
    auto next = [&]() -> std::string {
      // "--db=" returns an empty string here instead of throwing, which is why the text branches
      // below do their own checks.
      if (inlineValue) return value;
      if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
      return args[++i];
    };
    if (flag == "--address") {
      o.address = next();
      if (o.address.empty()) throw std::invalid_argument("--address needs a value");
    } else if (flag == "--port") {
      o.port = static_cast<int>(parseInt(flag, next(), 0, 65535));
    } else if (flag == "--db") {
      o.dbPath = next();
      if (o.dbPath.empty()) throw std::invalid_argument("--db needs a file path");
    } else if (flag == "--seed") {
      o.seed = next();
      if (o.seed != "demo" && o.seed != "none") throw std::invalid_argument("--seed accepts \"demo\" or \"none\"");
      // "none" is stored as the empty string, the same state as leaving the flag out, so readers
      // of the field have one form to test for.
      if (o.seed == "none") o.seed.clear();
    } else if (flag == "--scale") {
      o.scale = parseInt(flag, next(), 0, 2'000'000);
    } else if (flag == "--token-ttl") {
      // From one second up to 366 days, which is 31,622,400 seconds.
      o.tokenTtl = parseInt(flag, next(), 1, 366LL * 86400);
    } else if (flag == "--deletion-grace-days") {
      o.deletionGraceDays = static_cast<int>(parseInt(flag, next(), 1, 365));
    } else if (flag == "--support-reply-delay") {
      o.supportReplyDelay = parseInt(flag, next(), 0, 86400);
    } else if (flag == "--demo-email") {
      o.demoEmail = next();
      if (!isValidEmail(o.demoEmail)) throw std::invalid_argument("--demo-email needs an e-mail address");
    } else if (flag == "--demo-password") {
      o.demoPassword = next();
      if (o.demoPassword.size() < 8) throw std::invalid_argument("--demo-password needs at least 8 characters");
    } else if (flag == "--media-dir") {
      o.mediaDir = next();
      if (o.mediaDir.empty()) throw std::invalid_argument("--media-dir needs a folder path");
    } else if (flag == "--public-host") {
      o.publicHost = next();
      // Only a bare host passes: "example.test:80" is refused for its colon, and a full URL for
      // its colon and slashes.
      if (o.publicHost.empty() || o.publicHost.find_first_of("/:@ ") != std::string::npos)
        throw std::invalid_argument("--public-host needs a host name");
    } else if (flag == "--telegram-bot") {
      o.telegramBot = next();
      if (o.telegramBot.empty()) throw std::invalid_argument("--telegram-bot needs the bot's user name");
    } else if (flag == "--dns-resolver") {
      o.dnsResolver = next();
      if (o.dnsResolver != "stub") throw std::invalid_argument("--dns-resolver accepts \"stub\" only in this build");
    } else if (flag == "--updates-dir") {
      o.updatesDir = next();
      if (o.updatesDir.empty()) throw std::invalid_argument("--updates-dir needs a folder");
    } else {
      throw std::invalid_argument("unknown flag " + flag);
    }
  }
  return o;
}

std::string usageText() {
  // A default-built Options supplies the printed defaults, so changing one in the struct changes
  // the help as well. The --media-dir and --dns-resolver lines are fixed text and have to be
  // edited by hand.
  Options d;
  return "usage: zentia-sandbox [flags]\n"
         "  --address ADDR            address to listen on (default " +
         d.address +
         ")\n"
         "  --port N                  port to listen on, 0 for any free port (default " +
         std::to_string(d.port) +
         ")\n"
         "  --db PATH                 SQLite database file, created when missing (default " +
         d.dbPath +
         ")\n"
         "  --seed demo|none          create the demo organizer unless it already exists\n"
         "  --scale N                 tickets of the demo's large event (default " +
         std::to_string(d.scale) +
         ")\n"
         "  --token-ttl SECONDS       access-token lifetime (default " +
         std::to_string(d.tokenTtl) +
         ")\n"
         "  --deletion-grace-days N   grace period of account deletion (default " +
         std::to_string(d.deletionGraceDays) +
         ")\n"
         "  --support-reply-delay S   seconds before a new support ticket gets its first reply (default " +
         std::to_string(d.supportReplyDelay) +
         ")\n"
         "  --demo-email ADDR         e-mail of the demo account (default " +
         d.demoEmail +
         ")\n"
         "  --demo-password TEXT      password of the demo account (default " +
         d.demoPassword +
         ")\n"
         "  --media-dir PATH          folder of uploaded logos (default: media beside the database)\n"
         "  --public-host HOST        public domain of organizers' subdomains (default " +
         d.publicHost +
         ")\n"
         "  --telegram-bot NAME       user name of the notification bot (default " +
         d.telegramBot +
         ")\n"
         "  --dns-resolver stub       where custom-domain checks look TXT records up; stub answers\n"
         "                            from the database's dns_stub_records table (default)\n"
         "  --updates-dir DIR         offer the signed desktop packages placed in DIR, named\n"
         "                            zentia-VERSION-TARGET-ARCH.tar.gz with the signature beside\n"
         "                            them (.sig) and optional release notes (.notes)\n";
}
