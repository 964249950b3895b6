#pragma once

#include <QByteArrayView>

// With ZENTIA_STARTUP_TRACE set in the environment, each stage of the start writes one line to
// standard error, "zentia-startup <wall-clock ms since the epoch> <stage>", so the time between
// the spawn and the first paint can be taken apart (bench/startup reads these lines). Without it
// a mark costs one cached flag test.
namespace startuptrace {

void mark(QByteArrayView stage);

}
