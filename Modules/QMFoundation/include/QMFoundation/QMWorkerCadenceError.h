#pragma once
// Why a worker cadence refused a call, and how a pause can end without success.
// Value types; any thread.

#include <QMBase/QMExpected.h>
#include <QMDispatch/QMQoS.h>
#include <cstdint>
#include <variant>

// The cases of QMWorkerCadenceError, with their payloads.
// The queue's class ranks below the minimum the worker needs, or either class has no rank.
struct QMWorkerCadenceQueueQoSBelowFloor {
    QMQoSClass actual = QMQoSClass::unspecified;
    QMQoSClass required = QMQoSClass::unspecified;
    friend bool operator==(const QMWorkerCadenceQueueQoSBelowFloor&,
                           const QMWorkerCadenceQueueQoSBelowFloor&) = default;
};
struct QMWorkerCadenceNonPositiveInterval {
    std::int64_t intervalNanoseconds = 0;
    friend bool operator==(const QMWorkerCadenceNonPositiveInterval&,
                           const QMWorkerCadenceNonPositiveInterval&) = default;
};
struct QMWorkerCadenceNegativeLeeway {
    std::int64_t leewayNanoseconds = 0;
    friend bool operator==(const QMWorkerCadenceNegativeLeeway&,
                           const QMWorkerCadenceNegativeLeeway&) = default;
};
// A reconfiguration asked of a cadence without a run.
struct QMWorkerCadenceNotRunning {
    friend bool operator==(const QMWorkerCadenceNotRunning&, const QMWorkerCadenceNotRunning&) = default;
};

// A refusal of the cadence, with the offending values. Two errors are equal when their case and
// payloads are equal. Refusals are reported before any state changes.
class QMWorkerCadenceError {
public:
    using QueueQoSBelowFloor = QMWorkerCadenceQueueQoSBelowFloor;
    using NonPositiveInterval = QMWorkerCadenceNonPositiveInterval;
    using NegativeLeeway = QMWorkerCadenceNegativeLeeway;
    using NotRunning = QMWorkerCadenceNotRunning;
    using Case = std::variant<QueueQoSBelowFloor, NonPositiveInterval, NegativeLeeway, NotRunning>;

    // Only so that results can hold an error slot; the cadence never reports this default value.
    QMWorkerCadenceError() = default;
    QMWorkerCadenceError(Case errorCase) : case_(errorCase) {}

    static QMWorkerCadenceError queueQoSBelowFloor(QMQoSClass actual, QMQoSClass required) {
        return QMWorkerCadenceError(Case(QueueQoSBelowFloor{actual, required}));
    }
    static QMWorkerCadenceError nonPositiveInterval(std::int64_t intervalNanoseconds) {
        return QMWorkerCadenceError(Case(NonPositiveInterval{intervalNanoseconds}));
    }
    static QMWorkerCadenceError negativeLeeway(std::int64_t leewayNanoseconds) {
        return QMWorkerCadenceError(Case(NegativeLeeway{leewayNanoseconds}));
    }
    static QMWorkerCadenceError notRunning() { return QMWorkerCadenceError(Case(NotRunning{})); }

    const Case& errorCase() const { return case_; }
    // The payload when the error is of case C, else null.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    friend bool operator==(const QMWorkerCadenceError&, const QMWorkerCadenceError&) = default;

private:
    Case case_;
};

// A pause ended because the task that waited on it was cancelled.
struct QMWorkerCadenceCancelled {
    friend bool operator==(const QMWorkerCadenceCancelled&, const QMWorkerCadenceCancelled&) = default;
};

// How a pause can fail: the cadence refused to start it, or its task was cancelled.
using QMWorkerCadencePauseError = std::variant<QMWorkerCadenceError, QMWorkerCadenceCancelled>;
using QMWorkerCadencePauseResult = QMExpected<void, QMWorkerCadencePauseError>;
