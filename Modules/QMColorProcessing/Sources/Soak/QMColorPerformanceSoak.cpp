// The exported entry point of the recording performance soak.

#include "Soak/QMColorPerformanceSoakRun.h"

#include <QMColorProcessing/Soak/QMColorPerformanceSoak.h>

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" QMPropertyListValue QMRunRecordingPerformanceSoak(std::int64_t sourceCount,
                                                             std::int64_t framesPerSource, std::int64_t width,
                                                             std::int64_t height, bool effectsEnabled) {
    return QMColorPerformanceSoakRun(
        QMColorPerformanceSoakArguments{sourceCount, framesPerSource, width, height, effectsEnabled});
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
