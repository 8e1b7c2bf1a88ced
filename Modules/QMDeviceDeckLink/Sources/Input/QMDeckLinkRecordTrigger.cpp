#include "Input/QMDeckLinkRecordTrigger.h"

#include "Input/QMWriterCallbackFailureLog.h"

#include <exception>

void QMDeckLinkRecordTrigger::setRecordTriggerListener(Listener listener) {
    std::lock_guard lock(locks_.writerMutex);
    recordTriggerListener_ = std::move(listener);
}

bool QMDeckLinkRecordTrigger::recordTriggerOriginIsCurrent(
    const QMDeckLinkRecordTriggerEventReceipt& receipt) const {
    std::lock_guard lock(locks_.recordingBoundaryMutex);
    return gate_.recordTriggerOriginIsCurrentLocked(receipt);
}

void QMDeckLinkRecordTrigger::commitRecordFlagObservation(
    const QMRecordFlagDetector::FrameObservation& observation,
    const QMDeckLinkRecordTriggerEventReceipt& receipt) {
    QMDeckLinkRecordTriggerEventReceipt event;
    {
        std::lock_guard boundary(locks_.recordingBoundaryMutex);
        if (!gate_.recordTriggerOriginIsCurrentLocked(receipt)) {
            return;
        }
        if (receipt.originWord != lastCommittedTriggerReceipt.originWord ||
            receipt.generation != lastCommittedTriggerReceipt.generation) {
            // No debounced state carries across a trigger change or a lifecycle change.
            detector_.requestObservationReset();
        }
        lastCommittedTriggerReceipt = receipt;
        detector_.processObservation(observation);
        if (!detector_.lastObservationKnown()) {
            return;
        }
        const QMRecordFlagDetector::Evidence evidence = detector_.lastObservationEvidence();
        event.originWord = receipt.originWord;
        event.generation = receipt.generation;
        event.recording = detector_.isRecording() ? 1 : 0;
        // Only the kind, flag and latch states travel with the event.
        event.evidenceWord = static_cast<std::uint64_t>(
                                 QMRecordFlagEvidenceWord(evidence.kind, evidence.flag, evidence.latch, 0)) &
                             0x1FFu;
        if (lastPublishedTriggerEvent.originWord == event.originWord &&
            lastPublishedTriggerEvent.generation == event.generation &&
            lastPublishedTriggerEvent.recording == event.recording) {
            return;
        }
        lastPublishedTriggerEvent = event;
    }
    Listener listener;
    {
        std::lock_guard writer(locks_.writerMutex);
        listener = recordTriggerListener_;
    }
    if (!recordTriggerOriginIsCurrent(event)) {
        return;
    }
    if (listener) {
        try {
            listener(event);
        } catch (const std::exception& exception) {
            QMLogWriterCallbackFailureNoThrow("DeckLink.recordTrigger", exception.what());
        } catch (...) {
            QMLogWriterCallbackFailureNoThrow("DeckLink.recordTrigger", "unknown");
        }
    }
    gate_.notifyRecordTriggerChanged();
}
