#pragma once
// One destination writer of a DeckLink take, as the capture device sees it from the take's start to
// its stop: what the writer queue hands it (each captured frame with the audio of its callback, or an
// audio-only item, in callback order), the identity its media positions carry (ordinal, the paths
// its file is accepted and published under for media actions), the file it writes and how the stop
// finishes it. The writer itself (encoding, files, finalisation) belongs to the DeckLink movie writer,
// which implements this interface. Also the records the writer queue hands over and what a writer
// reports for one appended video frame.
//
// Finishing: complete(keep) answers true when the file finished; the writer has then already called
// its deferred finish handler with the outcome. When the finish cannot end now but the writer will
// still settle the file (a recovery), complete answers false, lastCompleteWasDeferred() answers true
// and the handler is called later, once, on whichever thread the writer settles on. A plain false
// (not deferred) is a failed finish. A synchronous stop abandons the writer instead, keeping whatever
// the writer has already made public.
//
// Ownership: the device's take holds its writers (shared) from the take's start until its stop hands
// them to the stop's finishing; every media item owns its media references (the picture is the
// runtime's own frame wrapped without a copy, held until the writer lets go of it).
// Threads: writeVideoFrame and writeAudioPackets run on the device's serial writer queue only, one at
// a time; complete and abandonPreservingPublicMaster are called once per take, never at the same time
// (those two and lastCompleteWasDeferred may throw; the device contains the exception); every other
// member may be called from any thread (the writer publishes these values atomically).

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the take's writers were opened for. A frame outside it reaches the writer with an empty
// contract (width and height 0, picture structure -1).
struct QMCaptureVideoWriterContract {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t pixelFormat = 0;
    std::int32_t pictureStructure = -1;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    friend bool operator==(const QMCaptureVideoWriterContract&,
                           const QMCaptureVideoWriterContract&) = default;
};

// The card's audio of one callback, on the take's timeline.
struct QMCaptureRecordedAudio {
    com_ptr<IDeckLinkAudioInputPacket> packet;
    std::int64_t mappedTime = 0; // 48 kHz sample frames on the take's timeline
    std::int64_t sampleFrames = 0;
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
};

struct QMCaptureRecordedVideo {
    QMPixelBufferRef picture; // wraps the runtime's frame; carries the colour receipt
    std::int64_t mappedTime = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    std::string timecodeText;
    QMFrameSignalReceipt receipt;
    std::uint64_t sourceContractGeneration = 0;
    QMCaptureVideoWriterContract contract;
    bool synthetic = false;
};

class QMProResWriter {
public:
    // The outcome of a finish a writer deferred: 0 complete, 1 complete after a recovered issue, 2
    // complete with an issue the file carries; anything else means the file did not complete.
    using FinishOutcome = std::int32_t;
    // The outcome the device reports for a writer whose handler never resolved it.
    static constexpr FinishOutcome kUnresolvedFinishFailure = 4;
    static bool finishCompleted(FinishOutcome outcome) { return outcome >= 0 && outcome <= 2; }
    static bool finishHasIssue(FinishOutcome outcome) { return outcome != 0 && outcome != 1; }
    // Called once with the deferred outcome, the path the writer tried and the path it finally wrote
    // (empty when none).
    using DeferredFinishHandler = std::function<void(FinishOutcome outcome, const std::string& attemptPath,
                                                     const std::string& finalPath)>;

    virtual ~QMProResWriter() = default;

    // Media, on the writer queue. writeVideoFrame answers the presentation time the writer appended the
    // frame at in its file (a mark's position comes from it), or an invalid time when it appended none.
    virtual QMMediaTime writeVideoFrame(const QMCaptureRecordedVideo& video,
                                        const std::optional<QMCaptureRecordedAudio>& audio) = 0;
    virtual void writeAudioPackets(const QMCaptureRecordedAudio& audio) = 0;

    // Identity for media actions.
    // The writer's ordinal among a take's destinations.
    virtual std::int32_t nativeMediaActionWriterOrdinal() const = 0;
    // The path the writer accepted for media actions; empty when none.
    virtual std::string acceptedFilePathForMediaAction() const = 0;
    // The path the writer's file is published under for media actions; empty when none.
    virtual std::string publishedFilePathForMediaAction() const = 0;

    // The file and its kind.
    virtual std::string filePath() const = 0;
    // An optional writer (a growing proxy) never decides whether the take completed.
    virtual bool isOptional() const = 0;
    virtual bool isPublicGrowingFile() const = 0;
    virtual bool isLiveMXF() const = 0;
    // Whether the writer's file is already closed (nothing more can be appended).
    virtual bool isClosed() const = 0;
    virtual std::uint64_t videoFramesAppended() const = 0;

    // The stop's finishing.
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

// Where one writer put one video frame: not numeric when it did not append it.
struct QMVideoAppendPosition {
    std::shared_ptr<QMProResWriter> writer;
    QMMediaTime presentationTime = QMMediaTime::invalidTime();
};
