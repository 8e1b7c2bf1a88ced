#pragma once
// One closing file on its way from the movie writer's completion to the finaliser, which publishes
// it, keeps it in place, preserves it as a partial or discards it on the finalisation queue of its
// folder. The caller waits for the finaliser at most a bounded time; the finaliser in turn does not
// touch the file before the caller has let go of its references (or the same bound has passed).
// Exactly one of the two reports the outcome: the caller's result while it still waits, otherwise
// one late call of the deferred finish handler.
//
// Ownership: always made shared; the caller holds it until it stops waiting, the queued blocks and
// the finaliser until the finaliser ends. Threads: the fields written before submission are read
// by the finaliser only; the flags are atomics written from the caller's thread and the queue.

#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <QMMovieWriter/Chapters/QMChapterTrack.h>
#include <QMMovieWriter/Lifecycle/QMDeferredWriterOutcome.h>
#include <QMMovieWriter/Lifecycle/QMWriterFileLifecyclePolicy.h>
#include <QMMovieWriter/Lifecycle/QMWriterFileReceipts.h>
#include <QMCodec/AssetWriter/QMAssetWriter.h>
#include <QMMovieWriter/Writer/QMWriterError.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

// Stop metadata written into a closed QuickTime file.
struct QMMOVDeferredMetadata {
    std::vector<QMChapterEntry> chapters;
    double recordedSeconds = 0;
    double frameRate = 0;
    std::int32_t videoMediaTimeScale = 0;
    QMMediaTime sessionStartTime = QMMediaTime::zero();
    QMPropertyListValue::Dictionary finalSlateMetadata;
};

using QMDeferredWriterFinishHandler = std::function<void(
    QMDeferredWriterOutcome outcome, const std::string& requestedPath, const std::string& actualPath)>;
// Reports a finishing failure into the take's failure facts: the failure stage and the error.
using QMDeferredWriterFailureReporter =
    std::function<void(std::uint32_t stage, const QMWriterErrorRef& error)>;

class QMDeferredWriterFinishState {
public:
    // How long either side of the handshake waits for the other.
    static constexpr std::chrono::seconds kHandshakeTimeout{30};

    // The record for a writer's closing file. `requestedPath` absent gives an empty requested path.
    static std::shared_ptr<QMDeferredWriterFinishState>
    make(std::shared_ptr<QMAssetWriter> assetWriter, std::filesystem::path outputURL,
         std::filesystem::path finalURL, const std::optional<std::string>& requestedPath,
         std::optional<std::vector<std::uint8_t>> xmpPacket, std::string ownerName,
         QMWriterFileLifecyclePolicy lifecyclePolicy, QMDeferredWriterFinishHandler deferredFinishHandler);

    QMDeferredWriterFinishState(const QMDeferredWriterFinishState&) = delete;
    QMDeferredWriterFinishState& operator=(const QMDeferredWriterFinishState&) = delete;

    // Setters the movie writer uses before submission.
    void setSuccessfulVideoAppendCount(std::uint64_t count);
    // Keeps the identifier when the value is text; anything else (or none) leaves it absent.
    void setCompletedGrowingMediaID(const QMPropertyListValue* mediaID);
    void setForcePreservedPartial(bool force) { forcePreservedPartial = force; }
    void setPublicGrowingFileReceipt(QMWriterPublicGrowingFileReceipt receipt) {
        publicGrowingFileReceipt = receipt;
    }
    void setDiscardAfterClose(bool discard, QMWriterOwnedFileDeletionReceipt receipt);

    // Submission: queues the finaliser on the finalisation queue (the asset writer's finish
    // completion calls this, or the completion itself when there is nothing to finish).
    static void
    dispatchFinaliser(const std::shared_ptr<QMDeferredWriterFinishState>& state,
                      std::function<void(const std::shared_ptr<QMDeferredWriterFinishState>&)> finaliser);

    // The finaliser's side. beginFinalize answers true once per record; waitForSubmissionRelease
    // waits for the caller to let go, at most `timeout`; endFinalize records the outcome, marks the
    // record finished, wakes the caller and, when the caller has stopped waiting, calls the
    // handler once.
    bool beginFinalize();
    bool waitForSubmissionRelease(std::chrono::milliseconds timeout = kHandshakeTimeout);
    void endFinalize(QMDeferredWriterOutcome finalOutcome, std::string finalActualPath, bool wasPublished);

    // The caller's side: releases its references and waits for the finaliser at most `timeout`.
    // True when the finaliser ended in time (its result is then read from the record); otherwise
    // the caller is marked timed out and the handler reports the outcome later.
    bool awaitFinaliser(std::chrono::milliseconds timeout = kHandshakeTimeout);

    QMDeferredWriterOutcome currentOutcome() const { return outcome.load(std::memory_order_acquire); }
    bool wasPublished() const { return published.load(std::memory_order_acquire); }
    bool hasFinished() const { return finished.load(std::memory_order_acquire); }
    // Where the file ended up; read once the record has finished.
    const std::string& finalActualPath() const { return actualPath; }

    // The take, as the writer hands it over.
    std::shared_ptr<QMAssetWriter> assetWriter;
    std::filesystem::path outputURL;
    std::filesystem::path finalURL;
    std::optional<std::vector<std::uint8_t>> xmpPacket;
    std::shared_ptr<const QMMOVDeferredMetadata> deferredMetadata;
    QMWriterOwnedFileDeletionReceipt attemptOwnedFileReceipt;
    bool isQuickTimeMovie = false;
    std::string ownerName;
    QMWriterFileLifecyclePolicy lifecyclePolicy;
    QMDispatchQueue finalizationQueue;
    std::string requestedPath;
    QMDeferredWriterFinishHandler deferredFinishHandler;
    QMDeferredWriterFailureReporter failureReporter;
    bool successfulVideoAppendCountSet = false;
    std::uint64_t successfulVideoAppendCount = 0;
    bool forcePreservedPartial = false;
    // Copied from the writer at completion.
    bool timecodeFailed = false;
    std::uint32_t takeWarnings = 0;
    std::uint32_t nextTakeWarnings = 0;
    std::uint64_t timecodeSamplesAppended = 0;
    std::int32_t observedColorSpace = -1;
    std::int32_t expectedColorSpace = -1;
    std::array<std::uint8_t, 4> observedSignalCodes{};
    std::array<std::uint8_t, 2> observedSignalFlags{};
    bool discardAfterClose = false;
    QMWriterOwnedFileDeletionReceipt discardReceipt;
    QMWriterPublicGrowingFileReceipt publicGrowingFileReceipt;
    std::optional<std::string> completedGrowingMediaID;

private:
    friend void QMMarkDeferredWriterSubmissionReferencesReleased(QMDeferredWriterFinishState& state);
    friend void QMMarkDeferredWriterCallerTimedOut(QMDeferredWriterFinishState& state);

    QMDeferredWriterFinishState(QMDispatchQueue queue) : finalizationQueue(std::move(queue)) {}
    void notifyLateCompletion();

    std::binary_semaphore callerSemaphore{0};
    std::binary_semaphore submissionSemaphore{0};
    std::atomic<bool> submissionReleased{false};
    std::atomic<bool> finalizeStarted{false};
    std::atomic<bool> published{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> callerTimedOut{false};
    std::atomic<bool> lateCompletionNotified{false};
    std::atomic<QMDeferredWriterOutcome> outcome{QMDeferredWriterOutcome::leftAtHiddenAttempt};
    std::string actualPath;
};

// Marks, once, that the caller released its references, and wakes the finaliser.
void QMMarkDeferredWriterSubmissionReferencesReleased(QMDeferredWriterFinishState& state);
// Marks that the caller stopped waiting; when the finaliser has already ended, reports its outcome
// through the handler now (once).
void QMMarkDeferredWriterCallerTimedOut(QMDeferredWriterFinishState& state);
