#pragma once
// The movie writer: one take of an AJA, NDI or USB camera source, written as a QuickTime (or MPEG-4)
// movie through the platform asset writer. The device that records the take builds one writer per
// take with make_unique and destroys it when the take is complete.
//
// Threads: the take opens on the device's recording thread; frames, audio and completion arrive on
// capture and recording threads. The writer's lock guards its state for all of them; the atomics
// below are read without it; chapter markers have a lock of their own.

#include <QMMedia/QMPixelBuffer.h>
#include <QMMovieWriter/Chapters/QMChapterTrack.h>
#include <QMMovieWriter/Writer/QMMovieWriterState.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QMMovieWriter {
public:
    QMMovieWriter() = default;
    QMMovieWriter(const QMMovieWriter&) = delete;
    QMMovieWriter& operator=(const QMMovieWriter&) = delete;

    // Whether the take is open and writing.
    bool isWriting() const { return writing_.load(std::memory_order_acquire); }

    // A copy of the state, taken under the writer's lock.
    QMMovieWriterState stateSnapshot() const;

    // The process-wide running number every opening take takes (the first is 1).
    static std::uint64_t nextDiagnosticInstance();

    // Chapter markers, from any thread. A public growing take keeps none; a refused time (not finite,
    // negative) is dropped without a message; past 512 markers the newest replaces the last.
    void addChapterMarker(double seconds, std::string name);
    // At the end of the last appended video frame (0 before the first frame).
    void addChapterMarkerNow(std::string name);
    // A copy of the take's markers, for its completion.
    std::vector<QMChapterEntry> chapterMarkers() const;
    // Opening a take empties the list and says whether the take is a public growing file.
    void resetChapterMarkersForTake(bool publicGrowingFile);

    // A copy of the take's failure facts, taken under the writer's lock.
    QMCoreRecordingFailureFacts recordingFailureFacts() const;
    // The one cause line of the facts with the caller's cause (at most 95 bytes kept) and detail (at
    // most 31): "[QM_RECORDING_CAUSE] disposition=...". System facts fill in when the facts lack them.
    // Empty when the line cannot be formed.
    static std::string recordingFailureLine(QMCoreRecordingFailureFacts facts, std::string_view cause,
                                            std::string_view detail);

private:
    // Records a failure in the take's facts; the caller holds mutex_.
    void noteFailureLocked(std::uint32_t stage, QMAJAVideoWriteDisposition disposition, std::int32_t status,
                           bool hasStatus, const QMWriterErrorRef& error, const QMPixelBuffer* buffer);

    mutable std::mutex mutex_;
    QMMovieWriterState state_;

    std::atomic<bool> writing_{false};
    std::atomic<bool> classicActive_{false};
    std::atomic<bool> liveMXFActive_{false};
    std::atomic<bool> initCleanupDeferred_{false};
    std::atomic<bool> d1AudioRefusalRetained_{false};
    std::atomic<bool> fullGateEnabled_{false};
    // A QMWriterErrorCode, and the class of the last platform error.
    std::atomic<std::int64_t> lastFailureReason_{0};
    std::atomic<std::int64_t> lastErrorClass_{0};
    // Seconds from the session start to the end of the last appended video frame.
    std::atomic<double> recordedSeconds_{0};
    // Read by the chapter markers without the writer's lock.
    std::atomic<bool> publicGrowingFile_{false};

    mutable std::mutex chapterMutex_;
    std::vector<QMChapterEntry> chapterMarkers_;
};
