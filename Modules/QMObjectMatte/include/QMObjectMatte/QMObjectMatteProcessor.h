#pragma once
// Cuts the foreground subjects of live frames out and lays them over a background plate (or black):
// every foreground instance, or one subject the operator selected on a still (the seed) that is
// then followed from frame to frame. Works on 8-bit BGRA frames with a Rec.709 SDR signal only and
// fails closed: when it cannot be sure of the subject it gives no frame, and a selected subject
// that was lost stays lost until a configuration brings a new selection.
//
// Ownership: each consumer of a source's frames (writer, program output, still processing) owns
// one processor. The processor owns its tracking state and shares its segmenter.
// Threads: process may be called from any frame thread; the process lock serialises calls, so
// tracking advances one frame at a time. configure and the getters may run on any other thread at
// any time; they take only the configuration lock. process holds the configuration lock only to
// copy its state at the start, to record a loss and to publish a result; a configuration made
// meanwhile wins over a result computed for the older one. Lock order: process, configuration.

#include <QMMedia/QMPixelBuffer.h>
#include <QMObjectMatte/QMObjectMatteContinuityPolicy.h>
#include <QMObjectMatte/QMObjectMattePlane.h>
#include <QMObjectMatte/QMObjectMatteSegmenter.h>
#include <QMObjectMatte/QMObjectMatteSettings.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QMObjectMatteProcessor {
public:
    // The clocks the processor reads, in seconds: the host media clock the seeds are stamped with,
    // and the steady clock that times accepted frames. Both must be callable from any thread.
    struct Clocks {
        std::function<double()> hostMediaTime;
        std::function<double()> steadyTime;
    };
    static Clocks systemClocks();

    // Disabled, not selected, point (0.5, 0.5), revision 0, no seed, epoch 0, nothing tracked.
    QMObjectMatteProcessor();
    // A null segmenter is replaced by the default one; missing clocks by the system clocks.
    explicit QMObjectMatteProcessor(std::shared_ptr<QMObjectMatteSegmenter> segmenter,
                                    Clocks clocks = systemClocks());
    QMObjectMatteProcessor(const QMObjectMatteProcessor&) = delete;
    QMObjectMatteProcessor& operator=(const QMObjectMatteProcessor&) = delete;

    // Takes the settings (true) or refuses them and changes nothing (false): an enabled matte needs
    // a source identity, and a selected one a valid seed of the selection revision and a finite
    // point within 0–1.
    bool configure(const QMObjectMatteSettings& settings);
    bool enabled() const;
    // Enabled and selected.
    bool selected() const;
    std::uint64_t configurationEpoch() const;

    // The composite of this frame (a new BGRA buffer owned by the caller), the frame itself when the
    // matte is disabled, or null. The plate may be null (black background) and of any size.
    QMPixelBufferRef process(const QMPixelBufferRef& frame, const QMPixelBufferRef& plate = nullptr);

    // The frame's pixels kept where the 'L00f' matte is 1 (or 0 when inverted) over the plate
    // (scaled bilinearly, edges clamped) or over black, blended in linear Rec.709 light; the
    // result is stamped as processed Rec.709 SDR, full range. Null when an input is missing, of the
    // wrong format or size, not Rec.709 SDR, or the matte holds a value that is not finite.
    static QMPixelBufferRef compositeKnownMask(const QMPixelBufferRef& frame, const QMObjectMattePlane* mask,
                                               const QMPixelBufferRef& plate, bool inverted);

private:
    struct TrackerState {
        std::unique_ptr<QMObjectMatteTracker> tracker;
    };

    // Clears what is known of a followed subject. Caller holds configurationLock_.
    void clearTrackingLocked();

    const std::shared_ptr<QMObjectMatteSegmenter> segmenter_;
    const Clocks clocks_;

    std::mutex processLock_;
    mutable std::mutex configurationLock_;
    QMObjectMatteSettings settings_;
    std::uint64_t configurationEpoch_ = 0;
    bool trackingLost_ = false;
    bool hasTrackedBox_ = false;
    QMObjectMatteRect trackedBox_;
    std::shared_ptr<TrackerState> tracker_;
    QMObjectMatteSignature lastSignature_{};
    double lastTrackTime_ = 0;
    std::uint64_t lastWidth_ = 0;
    std::uint64_t lastHeight_ = 0;
};
