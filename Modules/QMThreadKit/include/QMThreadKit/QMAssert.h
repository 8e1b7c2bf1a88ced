#pragma once
// Thread-affinity checks for the view layer. Each forwards to the plain check of the same meaning;
// without a site and line they default to the caller's source file (module and file name) and line
// (__builtin_FILE/__builtin_LINE evaluate at the call site with both gcc and clang).
// Any thread may call them.

#include <QMDispatch/QMDispatchQueue.h>
#include <cstdint>

// The site text passed on: the static file path cut to its module-relative part (the same static
// storage, so its address still identifies the site). Null becomes "unknown-site".
const char* qmThreadAffinitySitePointer(const char* site);
// Lines beyond 32 bits are clamped to 4294967295.
std::uint32_t qmThreadAffinityLine(std::uint64_t line);

void QMAssertOffMain(const char* site = __builtin_FILE(), std::uint64_t line = __builtin_LINE());
void QMAssertOnMain(const char* site = __builtin_FILE(), std::uint64_t line = __builtin_LINE());
void QMAssertOnQueue(const QMDispatchQueue& queue, const char* site = __builtin_FILE(),
                     std::uint64_t line = __builtin_LINE());
void QMAssertNotOnQueue(const QMDispatchQueue& queue, const char* site = __builtin_FILE(),
                        std::uint64_t line = __builtin_LINE());
