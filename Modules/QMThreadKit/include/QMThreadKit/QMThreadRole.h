#pragma once
// Thread roles: each queue and thread of the system has one of eight roles, and the role alone fixes
// its quality-of-service class and relative priority. Nobody picks a class by hand.
// The table is constant; every function may be called from any thread.

#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMOperationQueue.h>
#include <QMDispatch/QMQoS.h>
#include <cstdint>
#include <optional>

enum QMThreadRole : std::int32_t {
    QMThreadRoleCaptureIngest = 0,
    QMThreadRoleRecordingWriter = 1,
    QMThreadRoleLiveOutput = 2,
    QMThreadRoleLiveProcessing = 3,
    QMThreadRolePreview = 4,
    QMThreadRoleAnalysis = 5,
    QMThreadRoleUIWork = 6,
    QMThreadRoleBackground = 7,
};

struct QMThreadPriorityPolicy {
    std::int32_t role;
    std::int32_t rank;             // place in priority order, 0 first
    std::int32_t qosClass;         // raw QMQoSClass value
    std::int32_t relativePriority; // 0 or negative
    const char* name;
};

extern const QMThreadPriorityPolicy kQMThreadPriorityPolicies[8];

std::int32_t QMThreadPriorityPolicyCount();

// Clears *out, then copies the role's row. False for a null out or a role outside the table.
bool QMThreadGetPriorityPolicy(std::int32_t role, QMThreadPriorityPolicy* out);

// Gives the calling thread the role's class and relative priority. False, with no change, for an
// invalid role or on the main thread, whose quality of service is never changed.
bool QMThreadApplyRoleQoS(std::int32_t role);

// Sets *out to none, then for a valid role to attributes derived from base (plain serial when base
// is null) with the role's class and relative priority. False for a null out or an invalid role.
bool QMThreadMakeQueueAttributes(std::int32_t role, const QMDispatchQueueAttributes* base,
                                 std::optional<QMDispatchQueueAttributes>* out);

// Serial attributes with the role's quality of service. An invalid role stops the process.
QMDispatchQueueAttributes QMThreadSerialQueueAttributes(QMThreadRole role);

// True when the queue's class and relative priority are exactly the role's.
bool QMThreadQueueMatchesRole(const QMDispatchQueue& queue, std::int32_t role);

// Sets the operation queue's quality of service to the role's class, only for a valid role, a
// queue other than the main operation queue, a queue that holds no operations, and a queue whose
// underlying dispatch queue (if any) matches the role. Otherwise changes nothing and answers false.
bool QMThreadApplyOperationQueuePolicy(const QMOperationQueue& operationQueue, std::int32_t role);

// The role's dispatch quality of service. An invalid role stops the process.
QMDispatchQoS QMThreadDispatchQoS(QMThreadRole role);
