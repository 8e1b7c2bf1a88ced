#include "Input/QMWriterCallbackFailureLog.h"

#include <cstdio>

void QMLogWriterCallbackFailureNoThrow(const char* tag, const char* message) noexcept {
    std::fprintf(stderr, "[QMDeckLink] callback %s failed: %s\n", tag != nullptr ? tag : "unknown",
                 message != nullptr ? message : "unknown");
}
