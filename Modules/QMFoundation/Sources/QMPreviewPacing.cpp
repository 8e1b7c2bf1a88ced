#include "QMPreviewPacingLedger.h"

#include <QMBase/QMNoDestructor.h>
#include <QMFoundation/QMPerformanceDiagnosticsSwitches.h>
#include <QMFoundation/QMPreviewPacing.h>
#include <atomic>
#include <cstdlib>

namespace {

// Constant-initialised, so it reads false even to static initialisers that run before this file's.
constinit std::atomic<bool> gPacingEnabled{false};

// The process's ledger in static storage, never destroyed: capture threads may record while the
// process exits.
QMPreviewPacingLedger& sharedLedger() {
    static QMNoDestructor<QMPreviewPacingLedger> ledger;
    return *ledger;
}

// Sets up the ledger and reads the switch before main(), so no capture or render thread ever pays
// for either.
[[maybe_unused]] const bool gPacingStarted = [] {
    sharedLedger();
    gPacingEnabled.store(QMPerformanceDiagnosticsSwitchIsOn(std::getenv("QM_PREVIEW_PACING")));
    return true;
}();

bool on() {
    return gPacingEnabled.load(std::memory_order_relaxed);
}

} // namespace

bool QMPreviewPacingEnabled() {
    return on();
}

std::uint64_t QMPreviewPacingRecordArrival(std::int64_t sourceID, std::int32_t channel) {
    return on() ? sharedLedger().recordArrival(sourceID, channel) : 0;
}

bool QMPreviewPacingBindFrame(std::int64_t sourceID, const QMPixelBuffer* buffer, std::uint64_t frameID,
                              std::int32_t channel) {
    return on() && sharedLedger().bindFrame(sourceID, buffer, frameID, channel);
}

std::uint64_t QMPreviewPacingRecordSource(std::int64_t sourceID, const QMPixelBuffer* buffer) {
    return on() ? sharedLedger().recordSource(sourceID, buffer, 0) : 0;
}

std::uint64_t QMPreviewPacingRecordSourceWithChannel(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                                     std::int32_t channel) {
    return on() ? sharedLedger().recordSource(sourceID, buffer, channel) : 0;
}

std::uint64_t QMPreviewPacingFrameID(std::int64_t sourceID, const QMPixelBuffer* buffer) {
    return on() ? sharedLedger().frameID(sourceID, buffer, 0) : 0;
}

std::uint64_t QMPreviewPacingFrameIDWithChannel(std::int64_t sourceID, const QMPixelBuffer* buffer,
                                                std::int32_t channel) {
    return on() ? sharedLedger().frameID(sourceID, buffer, channel) : 0;
}

QMPreviewPacingFrameMatch QMPreviewPacingFrameIDForAnyChannel(std::int64_t sourceID,
                                                              const QMPixelBuffer* buffer) {
    return on() ? sharedLedger().frameIDForAnyChannel(sourceID, buffer) : QMPreviewPacingFrameMatch{};
}

void QMPreviewPacingConfigureSurface(std::uint64_t surfaceKey, std::int64_t sourceID) {
    if (on()) {
        sharedLedger().configureSurface(surfaceKey, sourceID);
    }
}

void QMPreviewPacingCountDecision(std::uint64_t surfaceKey, QMPreviewPacingDecision decision) {
    if (on()) {
        sharedLedger().countDecision(surfaceKey, decision);
    }
}

void QMPreviewPacingCountDecisionForSource(std::uint64_t surfaceKey, std::int64_t sourceID,
                                           QMPreviewPacingDecision decision) {
    if (on()) {
        sharedLedger().countDecisionForSource(surfaceKey, sourceID, decision);
    }
}

void QMPreviewPacingCountUnattributedCallback() {
    if (on()) {
        sharedLedger().countUnattributedCallback();
    }
}

void QMPreviewPacingRecord(std::int32_t stage, std::int64_t sourceID, std::uint64_t surfaceID,
                           std::uint64_t frameID, std::uint64_t durationNS, bool success,
                           double presentationTimeSeconds) {
    if (on()) {
        sharedLedger().record(stage, sourceID, surfaceID, frameID, durationNS, success, 0,
                              presentationTimeSeconds);
    }
}

void QMPreviewPacingRecordWithChannel(std::int32_t stage, std::int64_t sourceID, std::uint64_t surfaceID,
                                      std::uint64_t frameID, std::uint64_t durationNS, bool success,
                                      std::int32_t channel, double presentationTimeSeconds) {
    if (on()) {
        sharedLedger().record(stage, sourceID, surfaceID, frameID, durationNS, success, channel,
                              presentationTimeSeconds);
    }
}

QMPreviewPacingDrainResult QMPreviewPacingDrain() {
    return sharedLedger().drain(on());
}

void QMPreviewPacingReset() {
    if (on()) {
        sharedLedger().reset();
    }
}
