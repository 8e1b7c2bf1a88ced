#include <QMTimecode/QMMediaTimecode.h>

namespace {

// No preferred timescale: the duration comes out in its smallest exact form.
constexpr std::int64_t kNoRequestedTimescale = 0;

qm_core_bool coreBool(bool value) {
    return value ? 1 : 0;
}

} // namespace

QMCoreTimecodeComponents QMTimecodeDisplayComponentsForFrameCount(std::int64_t frameCount,
                                                                  std::int32_t nominalRate, bool dropFrame) {
    return qm_core_timecode_frame_count_to_components(frameCount, nominalRate, coreBool(dropFrame));
}

std::int64_t QMTimecodeFrameCountForDisplayComponents(QMCoreTimecodeComponents components,
                                                      std::int32_t nominalRate, bool dropFrame) {
    return qm_core_timecode_components_to_frame_count(components, nominalRate, coreBool(dropFrame));
}

std::int64_t QMTimecodeFramesPerDay(std::uint32_t nominalRate, bool dropFrame) {
    return qm_core_timecode_frames_per_day(nominalRate, coreBool(dropFrame));
}

bool QMTimecodeNominalSupportsDropFrame(std::int32_t nominalRate) {
    return qm_core_timecode_supports_drop_frame_nominal(nominalRate) != 0;
}

QMTimecodeRate QMTimecodeRateForFPS(double framesPerSecond) {
    const QMCoreFrameDuration duration =
        qm_core_timecode_derive_frame_duration(kNoRequestedTimescale, framesPerSecond);
    QMTimecodeRate rate;
    rate.valid = duration.valid != 0;
    rate.frameDurationValue = duration.value;
    rate.frameDurationTimescale = duration.timescale;
    rate.nominalRate = duration.nominalRate;
    rate.fractional = duration.fractional != 0;
    return rate;
}

bool QMTimecodeSourceLabelIsExact(QMCoreTimecodeComponents components, bool dropFrame,
                                  double framesPerSecond) {
    const QMCoreFrameDuration duration =
        qm_core_timecode_derive_frame_duration(kNoRequestedTimescale, framesPerSecond);
    if (duration.valid == 0) {
        return false;
    }
    // Frames per second = timescale / frame duration.
    return qm_core_timecode_source_label_is_exact(components, duration.timescale, duration.value,
                                                  coreBool(dropFrame)) != 0;
}
