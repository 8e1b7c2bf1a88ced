#include <QMMovieWriter/Format/QMWriterFrameDuration.h>
#include <RulesCore/qm_core_timecode.h>

namespace QMTimecodeMath {

QMMediaTime FrameDuration::duration() const {
    if (!valid || durationTimescale < 1 || durationTimescale > QMMediaTime::maximumTimescale) {
        return QMMediaTime::invalidTime();
    }
    return QMMediaTime::make(durationValue, static_cast<std::int32_t>(durationTimescale));
}

FrameDuration deriveFrameDuration(std::int64_t timeScale, double frameRate) {
    const QMCoreFrameDuration core = qm_core_timecode_derive_frame_duration(timeScale, frameRate);
    if (core.valid == 0) {
        return FrameDuration{};
    }
    return FrameDuration{true, core.value, core.timescale, core.nominalRate, core.fractional != 0};
}

} // namespace QMTimecodeMath
