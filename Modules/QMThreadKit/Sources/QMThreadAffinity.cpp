#include "QMThreadAffinityTable.h"

#include <QMDispatch/QMQoS.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts the violation; a trapping build then stops with the site named.
void violated(const char* site, std::uint32_t line, const char* what) {
    QMThreadAffinityRecordViolation(site, line);
    if (QMThreadAffinityTrapsInThisBuild()) {
        std::fprintf(stderr, "[QMThreadKit] thread affinity violated (%s) at %s:%u\n", what,
                     site != nullptr ? site : "unknown-site", line);
        std::abort();
    }
}

} // namespace

bool QMThreadAffinityIsMainThread() {
    return QMDispatchIsMainThread();
}

bool QMThreadAffinityTrapsInThisBuild() {
#if defined(QM_THREAD_AFFINITY_TRAPS)
    return true;
#else
    return false;
#endif
}

bool QMThreadAffinityShouldCount(bool isMainThread, bool shouldBeMainThread) {
    return isMainThread != shouldBeMainThread;
}

bool QMThreadAffinityQueueShouldCount(const void* tag, const void* currentValue, bool shouldBeOnQueue) {
    if (tag == nullptr) {
        return false;
    }
    return shouldBeOnQueue ? currentValue != tag : currentValue == tag;
}

bool QMThreadAffinityQueueViolation(const QMDispatchQueue& queue, bool shouldBeOnQueue) {
    const void* tag = QMThreadAffinityQueueTag(queue);
    if (tag == nullptr) {
        return false;
    }
    return QMThreadAffinityQueueShouldCount(tag, QMThreadAffinityCurrentQueueTag(tag), shouldBeOnQueue);
}

void QMThreadAffinityRecordViolation(const char* site, std::uint32_t line) {
    QMThreadAffinityRecordViolationIn(QMThreadAffinityProcessTable(), site, line);
}

void QMThreadAffinityReleaseCheckOffMain(const char* site, std::uint32_t line) {
    if (QMThreadAffinityShouldCount(QMThreadAffinityIsMainThread(), false)) {
        QMThreadAffinityRecordViolation(site, line);
    }
}

void QMThreadAffinityReleaseCheckOnMain(const char* site, std::uint32_t line) {
    if (QMThreadAffinityShouldCount(QMThreadAffinityIsMainThread(), true)) {
        QMThreadAffinityRecordViolation(site, line);
    }
}

void QMThreadAffinityReleaseCheckOnQueue(const QMDispatchQueue& queue, const char* site, std::uint32_t line) {
    if (QMThreadAffinityQueueViolation(queue, true)) {
        QMThreadAffinityRecordViolation(site, line);
    }
}

void QMThreadAffinityReleaseCheckNotOnQueue(const QMDispatchQueue& queue, const char* site,
                                            std::uint32_t line) {
    if (QMThreadAffinityQueueViolation(queue, false)) {
        QMThreadAffinityRecordViolation(site, line);
    }
}

void QMThreadAffinityAssertOffMain(const char* site, std::uint32_t line) {
    if (!QMThreadAffinityTrapsInThisBuild()) {
        QMThreadAffinityReleaseCheckOffMain(site, line);
    } else if (QMThreadAffinityShouldCount(QMThreadAffinityIsMainThread(), false)) {
        violated(site, line, "must run off the main thread");
    }
}

void QMThreadAffinityAssertOnMain(const char* site, std::uint32_t line) {
    if (!QMThreadAffinityTrapsInThisBuild()) {
        QMThreadAffinityReleaseCheckOnMain(site, line);
    } else if (QMThreadAffinityShouldCount(QMThreadAffinityIsMainThread(), true)) {
        violated(site, line, "must run on the main thread");
    }
}

void QMThreadAffinityAssertOnQueue(const QMDispatchQueue& queue, const char* site, std::uint32_t line) {
    if (!QMThreadAffinityTrapsInThisBuild()) {
        QMThreadAffinityReleaseCheckOnQueue(queue, site, line);
    } else if (QMThreadAffinityQueueViolation(queue, true)) {
        violated(site, line, "must run on its queue");
    }
}

void QMThreadAffinityAssertNotOnQueue(const QMDispatchQueue& queue, const char* site, std::uint32_t line) {
    if (!QMThreadAffinityTrapsInThisBuild()) {
        QMThreadAffinityReleaseCheckNotOnQueue(queue, site, line);
    } else if (QMThreadAffinityQueueViolation(queue, false)) {
        violated(site, line, "must not run on its queue");
    }
}

void QMThreadRequireNotOnQueueForSynchronousEntry(const QMDispatchQueue& queue) {
    QMDispatchAssertNotOnQueue(queue);
}

void QMThreadAffinityTagQueue(const QMDispatchQueue& queue) {
    queue.setSpecific(queue.identity(), queue.identity());
}

const void* QMThreadAffinityQueueTag(const QMDispatchQueue& queue) {
    return queue.getSpecific(queue.identity());
}

const void* QMThreadAffinityCurrentQueueTag(const void* tag) {
    if (tag == nullptr) {
        return nullptr;
    }
    return QMDispatchQueue::currentSpecific(tag);
}

QMDispatchQueue QMThreadAffinityTagged(QMDispatchQueue queue) {
    QMThreadAffinityTagQueue(queue);
    return queue;
}

std::size_t QMThreadAffinityCopyViolations(QMThreadAffinityViolation* out, std::size_t capacity) {
    return QMThreadAffinityCopyViolationsFrom(QMThreadAffinityProcessTable(), out, capacity);
}

std::uint64_t QMThreadAffinityOverflowCount() {
    return QMThreadAffinityProcessTable().overflow.load(std::memory_order_relaxed);
}
