#include <QMDispatch/QMQoS.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

thread_local QMDispatchQoS tThreadQoS{};

// Nice value for a class, lowered further by the relative priority.
int niceValueFor(QMDispatchQoS qos) {
    int base = 0;
    switch (qos.qosClass) {
    case QMQoSClass::userInteractive:
        base = -4;
        break;
    case QMQoSClass::userInitiated:
        base = -2;
        break;
    case QMQoSClass::defaultClass:
        base = 0;
        break;
    case QMQoSClass::utility:
        base = 4;
        break;
    case QMQoSClass::background:
        base = 10;
        break;
    case QMQoSClass::unspecified:
        base = 0;
        break;
    }
    const int nice = base + (-qos.relativePriority) / 2;
    return nice > 19 ? 19 : nice;
}

} // namespace

bool QMQoSClassIsRepresentable(std::int32_t rawValue) {
    switch (static_cast<QMQoSClass>(rawValue)) {
    case QMQoSClass::unspecified:
    case QMQoSClass::background:
    case QMQoSClass::utility:
    case QMQoSClass::defaultClass:
    case QMQoSClass::userInitiated:
    case QMQoSClass::userInteractive:
        return true;
    }
    return false;
}

bool QMDispatchQoSIsValid(QMDispatchQoS qos) {
    return qos.qosClass != QMQoSClass::unspecified &&
           QMQoSClassIsRepresentable(static_cast<std::int32_t>(qos.qosClass)) &&
           qos.relativePriority >= kQMQoSMinimumRelativePriority && qos.relativePriority <= 0;
}

QMDispatchQoS QMDispatchCurrentThreadQoS() {
    return tThreadQoS;
}

bool QMDispatchSetCurrentThreadQoS(QMDispatchQoS qos) {
    if (!QMDispatchQoSIsValid(qos)) {
        return false;
    }
    tThreadQoS = qos;
    // Raising priority needs privileges; an unprivileged process keeps its nice value.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    (void)::setpriority(PRIO_PROCESS, tid, niceValueFor(qos));
    return true;
}

bool QMDispatchIsMainThread() {
    // Asked on every affinity check: answer from a per-thread cache after the first call.
    thread_local const bool isMain = ::syscall(SYS_gettid) == ::getpid();
    return isMain;
}
