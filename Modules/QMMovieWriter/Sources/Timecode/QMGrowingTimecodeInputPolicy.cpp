#include <QMMovieWriter/Format/QMWriterFrameDuration.h>
#include <QMMovieWriter/Timecode/QMGrowingTimecodeInputPolicy.h>

namespace {

bool fitsTimeScale(std::int64_t scale) {
    return scale >= 1 && scale <= QMMediaTime::maximumTimescale;
}

} // namespace

void QMGrowingTimecodeInputPolicy::configure(bool requested, bool labelExact, double frameRate,
                                             std::int64_t timeScale) {
    growingRequested_ = requested;
    sparseInterleaving_ = sparseCapable_;
    const QMTimecodeMath::FrameDuration duration = QMTimecodeMath::deriveFrameDuration(timeScale, frameRate);
    frameDurationValid_ = fitsTimeScale(timeScale) && duration.valid && duration.durationValue >= 1 &&
                          fitsTimeScale(duration.durationTimescale);
    active_ = growingRequested_ && frameDurationValid_ && labelExact;
    inputFinished_ = false;
    gapStartTime_ = QMMediaTime::invalidTime();
    gapAppended_ = false;
}

void QMGrowingTimecodeInputPolicy::configureInput(QMAssetWriterInput& input) const {
    if (sparseInterleaving_) {
        input.setMediaDataLocation(QMAssetWriterMediaDataLocation::sparselyInterleavedWithMainMediaData);
    }
}

void QMGrowingTimecodeInputPolicy::noteAppendedTimecode(const QMMediaTime& time,
                                                        const QMMediaTime& duration) {
    gapStartTime_ = QMMediaTimeAdd(time, duration);
    gapAppended_ = false;
}

std::optional<QMWriterTakeWarningReason> QMGrowingTimecodeInputPolicy::openingWarning() const {
    if (!growingRequested_) {
        return std::nullopt;
    }
    if (!frameDurationValid_) {
        return QMWriterTakeWarningReason::growingTimecodeFrameDurationInvalid;
    }
    if (!active_) {
        return QMWriterTakeWarningReason::growingTimecodeLabelNotExact;
    }
    return std::nullopt;
}
