#include <QMMovieWriter/Format/QMWriterAudioLayout.h>
#include <limits>
#include <numeric>

std::int32_t QMMOVExactPCMContainerScale(std::int32_t videoTimeScale, std::int32_t audioSampleRate) {
    if (videoTimeScale <= 0 || audioSampleRate <= 0) {
        return 0;
    }
    const std::int64_t multiple = std::int64_t{audioSampleRate} *
                                  (std::int64_t{videoTimeScale} / std::gcd(videoTimeScale, audioSampleRate));
    if (multiple > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(multiple);
}

std::optional<QMAudioChannelLayout> QMRecordingAudioChannelLayoutForChannelCount(std::int32_t channelCount) {
    constexpr std::int32_t kMaximumChannels = 16;
    if (channelCount <= 0 || channelCount > kMaximumChannels) {
        return std::nullopt;
    }
    QMAudioChannelLayout layout;
    if (channelCount == 1) {
        layout.tag = QMAudioChannelLayout::mono;
    } else if (channelCount == 2) {
        layout.tag = QMAudioChannelLayout::stereo;
    } else {
        layout.tag = QMAudioChannelLayout::discreteInOrder(static_cast<std::uint32_t>(channelCount));
    }
    return layout;
}
