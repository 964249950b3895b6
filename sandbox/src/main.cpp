// zentia-sandbox: a local organizer service with demo data, for development and tests.
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "core/embedded.h"
#include "core/service.h"
#include "util/log.h"
#include "util/options.h"

// Exit status is 2 for rejected options, 1 when starting or serving fails, and 0 after printing
// help or after a requested stop.
int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "zentia-sandbox: " << e.what() << "\n\n" << usageText();
    return 2;
  }
  if (options.help) {
    std::cout << usageText();
    return 0;
  }

  // Stop signals are taken by a dedicated thread; every other thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads copy the mask when they are created, so this must come before Service and the signal
  // thread exist. A thread without it could take SIGTERM with the default action and end the
  // process before stop() runs; sigwait also needs the signals blocked.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a socket the client has closed raises SIGPIPE, which would end the process by
  // default; ignored, the write just fails with an error.
  signal(SIGPIPE, SIG_IGN);

  try {
    SystemClock clock;
    ServiceSetup setup;
    setup.dbPath = options.dbPath;
    setup.config.tokenTtlSeconds = options.tokenTtl;
    setup.config.deletionGraceDays = options.deletionGraceDays;
    setup.config.supportReplyDelaySeconds = options.supportReplyDelay;
    setup.config.mediaDir = options.mediaDir;
    setup.config.publicHost = options.publicHost;
    setup.config.telegramBot = options.telegramBot;
    setup.config.dnsResolver = options.dnsResolver;
    // The bot's secret is not a flag, so it never shows in a process list.
    if (const char* secret = std::getenv("ZENTIA_TELEGRAM_BOT_SECRET")) setup.config.telegramBotSecret = secret;
    setup.config.updatesDir = options.updatesDir;
    if (options.seed == "demo") setup.demo = SeedOptions{options.demoEmail, options.demoPassword, options.scale};

    auto started = std::chrono::steady_clock::now();
    Service service(setup, clock);
    auto seedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Bind before the signal thread starts: an exception here then reaches the catch with no
    // joinable std::thread to destroy, which would call std::terminate. Print the returned port,
    // since options.port may be 0.
    int port = service.bind(options.address, options.port);

    std::thread signalWaiter([&] {
      int sig = 0;
      // Waiting in an ordinary thread instead of a signal handler lets the code after it take
      // locks and write to the log.
      sigwait(&stopSignals, &sig);
      logLine("info", sig == SIGINT || sig == SIGTERM ? "stopping" : "stopping after a failure");
      service.stop();
    });

    std::cout << "zentia-sandbox listening on http://" << options.address << ":" << port << "\n"
              << "  database: " << options.dbPath << " (" << service.migrationsApplied() << " new migrations)\n";
    if (setup.demo) {
      const auto& seed = service.seedResult();
      if (seed.created)
        std::cout << "  demo data: created " << seed.events << " events, " << seed.orders << " orders, " << seed.tickets
                  << " tickets in " << seedMs << " ms\n";
      else
        std::cout << "  demo data: already present, left as it is\n";
      std::cout << "  demo sign-in: " << options.demoEmail << " / " << options.demoPassword << "\n";
    }
    std::cout << "  translations:";
    for (const auto& t : embedded::locales()) std::cout << " " << t.code << "(" << t.origin << ")";
    // The flush matters when output goes to a pipe or file: run() blocks next, and the lines could
    // stay in the buffer until exit.
    std::cout << std::endl;

    bool served = service.run();
    // run() also returns on a failure; wake the signal thread so it can be joined.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    // After a requested stop this thread has already left sigwait; the extra SIGTERM is blocked in
    // it and stays pending instead of killing the process.
    signalWaiter.join();
    if (!served) {
      logLine("error", "the server stopped unexpectedly");
      return 1;
    }
    logLine("info", "stopped");
    return 0;
  } catch (const std::exception& e) {
    logLine("error", e.what());
    return 1;
  }
}
