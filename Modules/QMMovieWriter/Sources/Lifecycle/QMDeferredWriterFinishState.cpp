#include <QMMovieWriter/Lifecycle/QMDeferredWriterFinishState.h>
#include <QMMovieWriter/Lifecycle/QMWriterFinalizationQueue.h>

std::shared_ptr<QMDeferredWriterFinishState> QMDeferredWriterFinishState::make(
    std::shared_ptr<QMAssetWriter> assetWriter, std::filesystem::path outputURL,
    std::filesystem::path finalURL, const std::optional<std::string>& requestedPath,
    std::optional<std::vector<std::uint8_t>> xmpPacket, std::string ownerName,
    QMWriterFileLifecyclePolicy lifecyclePolicy, QMDeferredWriterFinishHandler deferredFinishHandler) {
    // The constructor is private so that the record is always shared.
    std::shared_ptr<QMDeferredWriterFinishState> state(
        new QMDeferredWriterFinishState(QMWriterFinalizationQueueForURL(outputURL)));
    state->assetWriter = std::move(assetWriter);
    state->outputURL = std::move(outputURL);
    state->finalURL = std::move(finalURL);
    state->xmpPacket = std::move(xmpPacket);
    state->ownerName = std::move(ownerName);
    state->lifecyclePolicy = lifecyclePolicy;
    state->deferredFinishHandler = std::move(deferredFinishHandler);
    state->requestedPath = requestedPath.value_or(std::string{});
    return state;
}

void QMDeferredWriterFinishState::setSuccessfulVideoAppendCount(std::uint64_t count) {
    successfulVideoAppendCount = count;
    successfulVideoAppendCountSet = true;
}

void QMDeferredWriterFinishState::setCompletedGrowingMediaID(const QMPropertyListValue* mediaID) {
    const std::string* text = mediaID != nullptr ? mediaID->stringValue() : nullptr;
    completedGrowingMediaID = text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

void QMDeferredWriterFinishState::setDiscardAfterClose(bool discard,
                                                       QMWriterOwnedFileDeletionReceipt receipt) {
    discardAfterClose = discard;
    discardReceipt = std::move(receipt);
}

void QMDeferredWriterFinishState::dispatchFinaliser(
    const std::shared_ptr<QMDeferredWriterFinishState>& state,
    std::function<void(const std::shared_ptr<QMDeferredWriterFinishState>&)> finaliser) {
    state->finalizationQueue.async([state, finaliser = std::move(finaliser)] { finaliser(state); });
}

bool QMDeferredWriterFinishState::beginFinalize() {
    return !finalizeStarted.exchange(true, std::memory_order_acq_rel);
}

bool QMDeferredWriterFinishState::waitForSubmissionRelease(std::chrono::milliseconds timeout) {
    if (submissionReleased.load(std::memory_order_acquire)) {
        return true;
    }
    return submissionSemaphore.try_acquire_for(timeout) || submissionReleased.load(std::memory_order_acquire);
}

void QMDeferredWriterFinishState::endFinalize(QMDeferredWriterOutcome finalOutcome,
                                              std::string finalActualPath, bool wasPublished) {
    if (finished.load(std::memory_order_acquire)) {
        return;
    }
    actualPath = std::move(finalActualPath);
    outcome.store(finalOutcome, std::memory_order_release);
    published.store(wasPublished, std::memory_order_release);
    finished.store(true, std::memory_order_seq_cst);
    callerSemaphore.release();
    if (callerTimedOut.load(std::memory_order_seq_cst)) {
        notifyLateCompletion();
    }
}

bool QMDeferredWriterFinishState::awaitFinaliser(std::chrono::milliseconds timeout) {
    QMMarkDeferredWriterSubmissionReferencesReleased(*this);
    if (callerSemaphore.try_acquire_for(timeout) || finished.load(std::memory_order_acquire)) {
        return true;
    }
    QMMarkDeferredWriterCallerTimedOut(*this);
    return false;
}

void QMDeferredWriterFinishState::notifyLateCompletion() {
    if (lateCompletionNotified.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    if (deferredFinishHandler) {
        deferredFinishHandler(outcome.load(std::memory_order_acquire), requestedPath, actualPath);
    }
}

void QMMarkDeferredWriterSubmissionReferencesReleased(QMDeferredWriterFinishState& state) {
    if (!state.submissionReleased.exchange(true, std::memory_order_acq_rel)) {
        state.submissionSemaphore.release();
    }
}

void QMMarkDeferredWriterCallerTimedOut(QMDeferredWriterFinishState& state) {
    state.callerTimedOut.store(true, std::memory_order_seq_cst);
    if (state.finished.load(std::memory_order_seq_cst)) {
        state.notifyLateCompletion();
    }
}
