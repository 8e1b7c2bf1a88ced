#pragma once
// Whether a growing take (a movie read by editing systems while it is written) gets its timecode
// track from the start, and what that track needs while the take runs: sparse storage so that a
// pausing video does not hold the other tracks up, where a gap sample would go, and whether the
// input is finished.
//
// Ownership: a member of the movie writer, one per take. Threads: called under the writer's lock.

#include <QMMedia/Time/QMMediaTime.h>
#include <QMMovieWriter/Writer/QMAssetWriter.h>
#include <cstdint>
#include <optional>

// The take warnings the timecode policy gives at open (bits of the take's warning set).
enum class QMWriterTakeWarningReason : std::uint32_t {
    // The growing take's start timecode is not exact at its rate: no timecode track.
    growingTimecodeLabelNotExact = 1U << 0,
    // The growing take's frame duration cannot be derived: no timecode track.
    growingTimecodeFrameDurationInvalid = 1U << 4,
};

class QMGrowingTimecodeInputPolicy {
public:
    // `sparseCapable`: the platform's file writer can store a track sparsely interleaved.
    explicit QMGrowingTimecodeInputPolicy(bool sparseCapable = true) : sparseCapable_(sparseCapable) {}

    // requested: the take is a public growing file that wants a timecode track; labelExact: its start
    // timecode is exact at the rate. Active only when both hold and the frame duration of the rate at
    // the time scale (1 to 2^31 - 1) can be derived. Clears the take's progress.
    void configure(bool requested, bool labelExact, double frameRate, std::int64_t timeScale);
    // Asks for sparse storage of the timecode input when the policy uses it.
    void configureInput(QMAssetWriterInput& input) const;
    // A timecode sample was appended at `time` for `duration`: a gap sample would go at its end.
    void noteAppendedTimecode(const QMMediaTime& time, const QMMediaTime& duration);

    // The warning the take gets at open: none unless requested; frame duration invalid; or, with a
    // valid one, not active because the label is not exact.
    std::optional<QMWriterTakeWarningReason> openingWarning() const;

    bool sparseCapable() const { return sparseCapable_; }
    bool growingRequested() const { return growingRequested_; }
    bool sparseInterleaving() const { return sparseInterleaving_; }
    bool active() const { return active_; }
    bool frameDurationValid() const { return frameDurationValid_; }
    bool inputFinished() const { return inputFinished_; }
    // The end of the last timecode sample, where a sparse gap sample goes; invalid after configure.
    const QMMediaTime& gapStartTime() const { return gapStartTime_; }
    bool gapAppended() const { return gapAppended_; }

private:
    bool sparseCapable_;
    bool growingRequested_ = false;
    bool sparseInterleaving_ = false;
    bool active_ = false;
    bool frameDurationValid_ = false;
    bool inputFinished_ = false;
    QMMediaTime gapStartTime_ = QMMediaTime::invalidTime();
    bool gapAppended_ = false;
};
