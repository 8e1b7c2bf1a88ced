#pragma once
// Thread-affinity checks for the engine: plain functions that count a violation per call site in a
// fixed table of 128 slots (lock-free, never allocating) and, only in builds that trap, stop the
// process. Released builds go on as if the check had passed. Any thread may call any function.
//
// A site is a static text (the engine passes its source file name); sites are told apart by the
// text's address, not its content.

#include <QMDispatch/QMDispatchQueue.h>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kQMThreadAffinitySlotCount = 128;

struct QMThreadAffinityViolation {
    const char* site;
    std::uint32_t line;
    std::uint64_t count;
};

bool QMThreadAffinityIsMainThread();
bool QMThreadAffinityTrapsInThisBuild();

void QMThreadAffinityAssertOffMain(const char* site, std::uint32_t line);
void QMThreadAffinityAssertOnMain(const char* site, std::uint32_t line);
void QMThreadAffinityAssertOnQueue(const QMDispatchQueue& queue, const char* site, std::uint32_t line);
void QMThreadAffinityAssertNotOnQueue(const QMDispatchQueue& queue, const char* site, std::uint32_t line);

// The bodies the checks run in builds that do not trap.
void QMThreadAffinityReleaseCheckOffMain(const char* site, std::uint32_t line);
void QMThreadAffinityReleaseCheckOnMain(const char* site, std::uint32_t line);
void QMThreadAffinityReleaseCheckOnQueue(const QMDispatchQueue& queue, const char* site, std::uint32_t line);
void QMThreadAffinityReleaseCheckNotOnQueue(const QMDispatchQueue& queue, const char* site,
                                            std::uint32_t line);

// Counts one violation of the site and line (null site: "unknown-site").
void QMThreadAffinityRecordViolation(const char* site, std::uint32_t line);

// The decisions of the checks.
bool QMThreadAffinityShouldCount(bool isMainThread, bool shouldBeMainThread);
bool QMThreadAffinityQueueShouldCount(const void* tag, const void* currentValue, bool shouldBeOnQueue);
bool QMThreadAffinityQueueViolation(const QMDispatchQueue& queue, bool shouldBeOnQueue);

// Stops the process when the caller runs on the queue: guards synchronous entries into a queue.
void QMThreadRequireNotOnQueueForSynchronousEntry(const QMDispatchQueue& queue);

// Queue tags: a queue's tag is its own identity, stored under itself as key. Never removed.
void QMThreadAffinityTagQueue(const QMDispatchQueue& queue);
const void* QMThreadAffinityQueueTag(const QMDispatchQueue& queue);
// The current execution context's value for the tag (through target queues), or null.
const void* QMThreadAffinityCurrentQueueTag(const void* tag);
// Tags the queue and returns it, so a queue can be made and tagged in one expression.
QMDispatchQueue QMThreadAffinityTagged(QMDispatchQueue queue);

// Copies ready slots in index order, at most capacity records. Returns how many were written.
std::size_t QMThreadAffinityCopyViolations(QMThreadAffinityViolation* out, std::size_t capacity);
std::uint64_t QMThreadAffinityOverflowCount();
