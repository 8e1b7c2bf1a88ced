#pragma once
// One writer of a DeckLink take, as the capture device's stop and no-append watchdog see it: the file
// it writes, what kind of file that is, how many video frames reached it, and how it is finished. The
// movie writers implement it; the device never looks further into a writer.
//
// Finishing: complete(keep) answers true when the file finished; the writer has then already called
// its deferred finish handler with the outcome. When the finish cannot end now but the writer will
// still settle the file (a recovery), complete answers false, lastCompleteWasDeferred() answers true
// and the handler is called later, once, on whichever thread the writer settles on. A plain false
// (not deferred) is a failed finish. A synchronous stop abandons the writer instead, keeping whatever
// the writer has already made public.
//
// Ownership: shared (std::shared_ptr) between the device's take and the stop that finishes it.
// Threads: every member may be called from any thread; complete and abandonPreservingPublicMaster are
// called once per take, never at the same time. Those two and lastCompleteWasDeferred may throw; the
// device contains the exception.

#include <cstdint>
#include <functional>
#include <string>

// The outcome of a finish a writer deferred: 0 complete, 1 complete after a recovered issue, 2 complete
// with an issue the file carries; anything else means the file did not complete.
using QMDeferredWriterOutcome = std::int32_t;

// The outcome the device reports for a writer whose handler never resolved it.
inline constexpr QMDeferredWriterOutcome kQMDeferredWriterOutcomeUnresolvedFailure = 4;

inline bool QMDeferredWriterOutcomeIsComplete(QMDeferredWriterOutcome outcome) {
    return outcome >= 0 && outcome <= 2;
}
inline bool QMDeferredWriterOutcomeHasIssue(QMDeferredWriterOutcome outcome) {
    return outcome != 0 && outcome != 1;
}

class QMRecordingWriter {
public:
    // Called once with the deferred outcome, the path the writer tried and the path it finally wrote
    // (empty when none).
    using DeferredFinishHandler = std::function<void(
        QMDeferredWriterOutcome outcome, const std::string& attemptPath, const std::string& finalPath)>;

    virtual ~QMRecordingWriter() = default;

    virtual std::string filePath() const = 0;
    // An optional writer (a growing proxy) never decides whether the take completed.
    virtual bool isOptional() const = 0;
    virtual bool isPublicGrowingFile() const = 0;
    virtual bool isLiveMXF() const = 0;
    // Whether the writer's file is already closed (nothing more can be appended).
    virtual bool isClosed() const = 0;
    virtual std::uint64_t videoFramesAppended() const = 0;

    // Gives the writer's file a new path (before it is finished); true when renamed.
    virtual bool renameOutputFile(const std::string& newPath) = 0;
    virtual void setDeferredFinishHandler(DeferredFinishHandler handler) = 0;
    // keep = true finishes the file as a complete take; false finishes an empty writer without keeping
    // its file as a take.
    virtual bool complete(bool keep) = 0;
    virtual bool lastCompleteWasDeferred() const = 0;
    // Finishes without waiting for deferred finalisation, keeping the media already made public; true
    // when the writer finished.
    virtual bool abandonPreservingPublicMaster() = 0;
};
