#pragma once
// The "[QMDeckLink]" console lines of the DeckLink device code. A level says how serious a line is
// (fault: an invariant the engine protects by keeping something alive or refusing work); every level
// is written to standard error as one line. Any thread; never throws.

enum class QMDeckLinkLogLevel { standard, error, fault };

void qmDeckLinkLog(QMDeckLinkLogLevel level, const char* format, ...) noexcept
    __attribute__((format(printf, 2, 3)));
