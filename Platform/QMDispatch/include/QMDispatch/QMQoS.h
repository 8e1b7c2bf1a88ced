#pragma once
// Quality-of-service classes of queues and threads, and the calling thread's own class.
// The numeric class values are the ones the rest of the system stores and compares; they must
// read back exactly. All functions may be called from any thread.

#include <cstdint>

enum class QMQoSClass : std::int32_t {
    unspecified = 0x00,
    background = 0x09,
    utility = 0x11,
    defaultClass = 0x15,
    userInitiated = 0x19,
    userInteractive = 0x21,
};

// Relative priorities run from this minimum up to 0 inside one class.
inline constexpr std::int32_t kQMQoSMinimumRelativePriority = -15;

struct QMDispatchQoS {
    QMQoSClass qosClass = QMQoSClass::unspecified;
    std::int32_t relativePriority = 0;
    friend bool operator==(const QMDispatchQoS&, const QMDispatchQoS&) = default;
};

// True for the five named classes and for unspecified.
bool QMQoSClassIsRepresentable(std::int32_t rawValue);

// True when class and relative priority could be given to a queue or thread
// (a named class other than unspecified, relative priority in [-15, 0]).
bool QMDispatchQoSIsValid(QMDispatchQoS qos);

// The class and relative priority recorded for the calling thread. Threads that never set one
// answer unspecified, except the pools' workers, which carry their pool's class.
QMDispatchQoS QMDispatchCurrentThreadQoS();

// Records the class for the calling thread and maps it to the thread's scheduling priority where
// the kernel allows (a refused priority change still records the class). Returns false without
// any change for an invalid class or relative priority.
bool QMDispatchSetCurrentThreadQoS(QMDispatchQoS qos);

// Whether the caller runs on the process's main thread (the thread the process started on).
bool QMDispatchIsMainThread();
