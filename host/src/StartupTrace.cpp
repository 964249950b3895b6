/*
 * Prints time-stamped start-up stages to standard error when an environment variable is set.
 */
#include "StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace startuptrace {

void mark(QByteArrayView stage)
{
    // Looked up once, at the first mark; later environment changes have no effect.
    static const bool enabled = std::getenv("ZENTIA_STARTUP_TRACE") != nullptr;
    if (!enabled)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double ms = std::chrono::duration<double, std::milli>(now).count();
    std::fprintf(stderr, "zentia-startup %.3f %.*s\n", ms, static_cast<int>(stage.size()), stage.data());
}

} // namespace startuptrace
