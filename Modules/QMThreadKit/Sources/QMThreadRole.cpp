#include <QMThreadKit/QMThreadRole.h>
#include <cstdio>
#include <cstdlib>

const QMThreadPriorityPolicy kQMThreadPriorityPolicies[8] = {
    {QMThreadRoleCaptureIngest, 0, static_cast<std::int32_t>(QMQoSClass::userInteractive), 0,
     "capture-ingest"},
    {QMThreadRoleRecordingWriter, 0, static_cast<std::int32_t>(QMQoSClass::userInitiated), 0,
     "recording-writer"},
    {QMThreadRoleLiveOutput, 1, static_cast<std::int32_t>(QMQoSClass::userInteractive), -1, "live-output"},
    {QMThreadRoleLiveProcessing, 1, static_cast<std::int32_t>(QMQoSClass::userInitiated), -1,
     "live-processing"},
    {QMThreadRolePreview, 2, static_cast<std::int32_t>(QMQoSClass::userInitiated), -4, "preview"},
    {QMThreadRoleAnalysis, 3, static_cast<std::int32_t>(QMQoSClass::userInitiated), -8, "analysis"},
    {QMThreadRoleUIWork, 4, static_cast<std::int32_t>(QMQoSClass::userInitiated), -12, "ui-work"},
    {QMThreadRoleBackground, 5, static_cast<std::int32_t>(QMQoSClass::background), 0, "background"},
};

namespace {

const QMThreadPriorityPolicy* policyFor(std::int32_t role) {
    if (role < 0 || role >= QMThreadPriorityPolicyCount()) {
        return nullptr;
    }
    return &kQMThreadPriorityPolicies[role];
}

QMDispatchQoS qosOf(const QMThreadPriorityPolicy& policy) {
    return {static_cast<QMQoSClass>(policy.qosClass), policy.relativePriority};
}

// Roles come only from the enumerators, so an unknown one is a programming error.
[[noreturn]] void stopForInvalidRole(const char* function, std::int32_t role) {
    std::fprintf(stderr, "[QMThreadKit] %s: invalid thread role %d\n", function, role);
    std::abort();
}

} // namespace

std::int32_t QMThreadPriorityPolicyCount() {
    return 8;
}

bool QMThreadGetPriorityPolicy(std::int32_t role, QMThreadPriorityPolicy* out) {
    if (out == nullptr) {
        return false;
    }
    *out = QMThreadPriorityPolicy{0, 0, 0, 0, nullptr};
    const QMThreadPriorityPolicy* policy = policyFor(role);
    if (policy == nullptr) {
        return false;
    }
    *out = *policy;
    return true;
}

bool QMThreadApplyRoleQoS(std::int32_t role) {
    const QMThreadPriorityPolicy* policy = policyFor(role);
    if (policy == nullptr || QMDispatchIsMainThread()) {
        return false;
    }
    return QMDispatchSetCurrentThreadQoS(qosOf(*policy));
}

bool QMThreadMakeQueueAttributes(std::int32_t role, const QMDispatchQueueAttributes* base,
                                 std::optional<QMDispatchQueueAttributes>* out) {
    if (out == nullptr) {
        return false;
    }
    out->reset();
    const QMThreadPriorityPolicy* policy = policyFor(role);
    if (policy == nullptr) {
        return false;
    }
    const QMDispatchQueueAttributes plainSerial{};
    *out =
        QMDispatchQueueAttributesWithQoS(base != nullptr ? *base : plainSerial,
                                         static_cast<QMQoSClass>(policy->qosClass), policy->relativePriority);
    return true;
}

QMDispatchQueueAttributes QMThreadSerialQueueAttributes(QMThreadRole role) {
    std::optional<QMDispatchQueueAttributes> attributes;
    if (!QMThreadMakeQueueAttributes(role, nullptr, &attributes)) {
        stopForInvalidRole("QMThreadSerialQueueAttributes", role);
    }
    return *attributes;
}

bool QMThreadQueueMatchesRole(const QMDispatchQueue& queue, std::int32_t role) {
    const QMThreadPriorityPolicy* policy = policyFor(role);
    return policy != nullptr && queue.qosClass() == static_cast<QMQoSClass>(policy->qosClass) &&
           queue.relativePriority() == policy->relativePriority;
}

bool QMThreadApplyOperationQueuePolicy(const QMOperationQueue& operationQueue, std::int32_t role) {
    const QMThreadPriorityPolicy* policy = policyFor(role);
    if (policy == nullptr || operationQueue.isMain() || operationQueue.operationCount() != 0) {
        return false;
    }
    const auto underlying = operationQueue.underlyingQueue();
    if (underlying && !QMThreadQueueMatchesRole(*underlying, role)) {
        return false;
    }
    // The relative priority cannot be carried onto an operation queue; the class can.
    operationQueue.setQualityOfService(policy->qosClass);
    return true;
}

QMDispatchQoS QMThreadDispatchQoS(QMThreadRole role) {
    const QMThreadPriorityPolicy* policy = policyFor(role);
    if (policy == nullptr) {
        stopForInvalidRole("QMThreadDispatchQoS", role);
    }
    if (!QMQoSClassIsRepresentable(policy->qosClass)) {
        std::fprintf(stderr, "[QMThreadKit] QMThreadDispatchQoS: class 0x%x is not representable\n",
                     static_cast<unsigned>(policy->qosClass));
        std::abort();
    }
    return qosOf(*policy);
}
