#pragma once
// The movie writer: one take of an AJA, NDI or USB camera source, written as a QuickTime (or MPEG-4)
// movie through the platform asset writer. The device that records the take builds one writer per
// take with make_unique and destroys it when the take is complete.
//
// Threads: the take opens on the device's recording thread; frames, audio and completion arrive on
// capture and recording threads. The writer's lock guards its state for all of them; the atomics
// below are read without it; chapter markers have a lock of their own.

#include <QMDispatch/QMUptimeClock.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMovieWriter/Chapters/QMChapterTrack.h>
#include <QMMovieWriter/Writer/QMAudioTrackSpec.h>
#include <QMMovieWriter/Writer/QMFinalizedStatistics.h>
#include <QMMovieWriter/Writer/QMMovieWriterState.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMBurnInPixelBufferPool;
class QMBurnInRenderer;
class QMDeinterlacer;
class QMLUTBaker;
class QMObjectMatteProcessor;
class QMObjectMatteRecordingBuffers;
class QMPixelTransferSession;
class QMV210MetalWidening;
class QMWriterRecordResizeTransfer;

class QMMovieWriter {
public:
    // `uptimeNanoseconds` is the clock of the video stall rule (the uptime clock of the video axis).
    explicit QMMovieWriter(std::function<std::uint64_t()> uptimeNanoseconds = QMUptimeNanoseconds);
    // Ends what the take still holds.
    ~QMMovieWriter();
    QMMovieWriter(const QMMovieWriter&) = delete;
    QMMovieWriter& operator=(const QMMovieWriter&) = delete;

    // Lets go of everything a take holds (asset writer, inputs, audio tracks, conversion state) and
    // ends writing. Completion calls it when no take is open, the opening when it fails.
    void releaseWriterResources();

    // Settings a device changes before or during a take, all under the writer's lock.
    // Audio delay in frames (clamped to -30..30) at the rate (kept only above 0.001). While routed
    // audio is pending the change fails that audio and the take instead.
    void setAudioDelayFrames(std::int32_t frames, double frameRate);
    // The device's record of the video axis; null is ignored.
    void setVideoAxisSuspension(std::shared_ptr<const QMWriterVideoLed::VideoAxisSuspension> suspension);
    // Keeps a copy as given; before the asset writer starts writing it also becomes the movie's and
    // the video track's metadata (without the start timecode entry). A Classic or live MXF take
    // freezes its metadata at open and refuses the change.
    void setClipMetadata(const QMClipMetadataDictionary& metadata);
    // The input's colour receipt for the next take; ignored while writing.
    void setInitialInputSignalReceipt(const QMCoreSignalReceipt& receipt);
    // Records once per take when a confirmed input colour differs from the colour the take is
    // tagged with (a take warning with the observed and expected colour spaces).
    void noteInputSignalForColorWarning(const QMCoreSignalReceipt& receipt);
    // The source and record rasters of a take from its input size and format (see QMEncodeGeometry).
    void deriveEncodeGeometry(std::int64_t width, std::int64_t height, std::uint32_t pixelFormat,
                              std::int32_t targetHeight);
    // A Classic or live MXF take's opening resets what the previous generation left.
    void resetNativeLiveGeneration(std::string path, const QMClipMetadataDictionary* metadata,
                                   const std::vector<QMAudioTrackSpec>& audioTrackSpecs);

    // Integrity marks: the take can then only end as a preserved partial.
    void markLiveMXFIntegrityFailure();
    void markClassicIntegrityFailure();
    void markRecordingIntegrityFailure();
    bool liveMXFExpectsAudio() const;
    bool classicExpectsAudio() const;

    // Statistics of the take, read under the writer's lock.
    std::uint64_t videoFramesAppended() const;
    std::uint64_t videoFramesDropped() const;
    std::uint64_t audioSamplesWritten() const;
    std::uint64_t lateFrames() const;
    double lastVideoDurationSeconds() const;
    // The statistics a finished take recorded under the path, read once (any thread).
    static std::optional<QMAJAFinalizedStatistics> finalizedStatisticsForPath(std::string_view path);
    std::string filePath() const;

    // Whether the take bakes any picture processing into its frames (preview geometry or guides, an
    // enabled LUT, the object matte, deinterlacing, burn-in).
    bool hasPixelEffects() const;
    // The plate the LUT's composite and the object matte draw over, from the device's thread. With
    // an object matte the plate must be Rec. 709 SDR BGRA; a refused plate (or one the LUT refuses)
    // fails the take. A Classic or live MXF take ignores it.
    bool setCompositePlate(const QMPixelBufferRef& plate);

    // Whether a take without audio has appended no video for more than 5 seconds while its video
    // axis was not suspended: the take should end (logged once per asset writer take).
    bool videoOnlyTakeStallIsTerminal();
    // Renames the final target of a hidden-attempt take while it is written; the take is
    // published, and its statistics recorded, under the new path.
    bool renameOutputFile(std::string newPath);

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
    friend struct QMMovieWriterTestAccess;

    // Fails the routed audio still queued, and with it the take; the caller holds mutex_.
    void failPendingRoutedAudioLocked();
    bool nativeLiveDelegateActive() const;
    // Record resize, with the writer's lock held: makes the transfer session and the pool of
    // record-raster frames for the input format ('v216' for a wide resize), and scales one frame
    // into the record raster (null when it cannot, counted in the failure streak).
    bool prepareRecordResizeResourcesLocked(std::uint32_t inputPixelFormat);
    QMPixelBufferRef applyRecordResizeLocked(const QMPixelBufferRef& frame);
    void releaseResizeResourcesLocked();
    // Draws the take's effects into the frame in place, in order; false at the first that fails.
    bool applyPixelEffectsLocked(const QMPixelBufferRef& frame, std::string_view timecodeText);
    // Records a failure in the take's facts; the caller holds mutex_.
    void noteFailureLocked(std::uint32_t stage, QMAJAVideoWriteDisposition disposition, std::int32_t status,
                           bool hasStatus, const QMWriterErrorRef& error, const QMPixelBuffer* buffer);

    std::function<std::uint64_t()> uptimeNanoseconds_;
    mutable std::mutex mutex_;
    QMMovieWriterState state_;
    // Picture conversion of the take, guarded by mutex_.
    std::unique_ptr<QMPixelTransferSession> resizeTransferSession_;
    std::unique_ptr<QMBurnInPixelBufferPool> resizePool_;
    std::unique_ptr<QMWriterRecordResizeTransfer> recordResizeTransfer_;
    std::unique_ptr<QMV210MetalWidening> v210Widening_;
    // Pixel effects of the take, made by its opening; guarded by mutex_.
    std::unique_ptr<QMDeinterlacer> deinterlacer_;
    std::unique_ptr<QMLUTBaker> lutBaker_;
    std::unique_ptr<QMBurnInRenderer> burnInRenderer_;
    std::unique_ptr<QMObjectMatteProcessor> objectMatteProcessor_;
    std::unique_ptr<QMObjectMatteRecordingBuffers> objectMatteBuffers_;
    QMPixelBufferRef compositePlate_;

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
