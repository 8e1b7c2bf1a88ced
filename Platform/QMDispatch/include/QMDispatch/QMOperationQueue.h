#pragma once
// An operation queue: operations run on its underlying dispatch queue when it has one, else on
// the global queue of its quality of service. It reports how many operations it holds (waiting or
// running). The main operation queue runs its operations on the main queue.
// Shared handle; every member may be called from any thread.

#include <QMDispatch/QMDispatchQueue.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qm_dispatch_detail {
class OperationQueueImpl;
}

// The quality-of-service value of an operation queue that nobody set.
inline constexpr std::int32_t kQMOperationQueueDefaultQoS = -1;

class QMOperationQueue {
public:
    explicit QMOperationQueue(std::string name);
    static QMOperationQueue main();

    bool isMain() const;
    const std::string& name() const;

    // The raw class value (the same numbers as QMQoSClass), or kQMOperationQueueDefaultQoS.
    std::int32_t qualityOfService() const;
    void setQualityOfService(std::int32_t rawClass) const;

    std::optional<QMDispatchQueue> underlyingQueue() const;
    void setUnderlyingQueue(std::optional<QMDispatchQueue> queue) const;

    void addOperation(std::function<void()> operation) const;
    std::size_t operationCount() const;

    // A suspended queue keeps its operations waiting.
    void setSuspended(bool suspended) const;
    void waitUntilAllOperationsAreFinished() const;

private:
    std::shared_ptr<qm_dispatch_detail::OperationQueueImpl> impl_;
};
