// Classification of a device's reference (genlock) status for the operator.

#include <RulesCore/qm_core_output_rules.h>
#include <cstdint>

namespace {

// Reference input.
constexpr std::uint32_t referenceAbsent = 0;
constexpr std::uint32_t referenceUnknown = 2;
// Source.
constexpr std::uint32_t externalWithLock = 0;
constexpr std::uint32_t externalWithoutLock = 1;
constexpr std::uint32_t followsInput = 2;
constexpr std::uint32_t internalClock = 3;
constexpr std::uint32_t network = 4;
// Lock.
constexpr std::uint32_t notLocked = 0;
constexpr std::uint32_t locked = 1;
constexpr std::uint32_t lockNotReported = 2;
// Signal.
constexpr std::uint32_t noSignal = 0;
constexpr std::uint32_t signalPresent = 1;
constexpr std::uint32_t signalUnknown = 2;

bool isConsistent(const QMCoreReferenceObservation& o) {
    return o.reserved == 0 && o.referenceInput <= referenceUnknown && o.readSucceeded <= 1 &&
           o.source <= network && o.lock <= lockNotReported && o.signal <= signalUnknown;
}

} // namespace

extern "C" uint32_t qm_core_reference_status_classify(const QMCoreReferenceObservation* observation) {
    if (observation == nullptr || !isConsistent(*observation)) {
        return QM_CORE_REFERENCE_UNKNOWN;
    }
    const QMCoreReferenceObservation& o = *observation;
    if (o.readSucceeded == 0 || o.referenceInput == referenceUnknown) {
        return QM_CORE_REFERENCE_UNKNOWN;
    }
    if (o.referenceInput == referenceAbsent) {
        return QM_CORE_REFERENCE_NONE;
    }
    switch (o.source) {
    case externalWithLock:
        if (o.lock == locked) {
            return QM_CORE_REFERENCE_LOCKED;
        }
        if (o.lock == notLocked && o.signal == noSignal) {
            return QM_CORE_REFERENCE_EXTERNAL_NO_SIGNAL;
        }
        if (o.lock == notLocked && o.signal == signalPresent) {
            return QM_CORE_REFERENCE_NOT_LOCKED;
        }
        return QM_CORE_REFERENCE_UNKNOWN;
    case externalWithoutLock:
        if (o.lock != lockNotReported) {
            return QM_CORE_REFERENCE_UNKNOWN;
        }
        return o.signal == noSignal ? QM_CORE_REFERENCE_EXTERNAL_NO_SIGNAL
                                    : QM_CORE_REFERENCE_EXTERNAL_SELECTED;
    default:
        // The other sources cannot report a lock; one that does contradicts itself.
        if (o.lock != lockNotReported) {
            return QM_CORE_REFERENCE_UNKNOWN;
        }
        return o.source == followsInput    ? QM_CORE_REFERENCE_FOLLOWS_INPUT
               : o.source == internalClock ? QM_CORE_REFERENCE_INTERNAL
                                           : QM_CORE_REFERENCE_NETWORK;
    }
}
