#include <QMTimecode/QMMockAssetStartTimecode.h>
#include <cstddef>

namespace {

// A timecode sample holds the frame number of its first frame as a big-endian 32-bit signed number.
constexpr std::size_t kFrameNumberLength = 4;

std::int64_t bigEndianFrameNumber(const std::vector<std::uint8_t>& data) {
    const std::uint32_t raw = (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
                              (std::uint32_t{data[2]} << 8) | std::uint32_t{data[3]};
    return static_cast<std::int32_t>(raw);
}

bool isReadableTimecodeSample(const QMTimecodeSampleBuffer& sample) {
    return sample.data && sample.format && sample.format->mediaSubtype == kQMTimecodeMediaSubtype &&
           sample.data->size() >= kFrameNumberLength;
}

} // namespace

QMMockAssetStartTimecode QMProbeMockAssetStartTimecode(const QMTimecodeMovieAsset& asset) {
    const std::optional<std::int32_t> track = asset.firstTimecodeTrackID();
    if (!track) {
        return {};
    }
    auto started = asset.startReadingTrack(*track);
    if (!started || !started.value()) {
        return {};
    }
    QMTimecodeTrackReader& reader = *started.value();

    QMMockAssetStartTimecode result;
    while (std::optional<QMTimecodeSampleBuffer> sample = reader.copyNextSampleBuffer()) {
        if (!isReadableTimecodeSample(*sample)) {
            continue;
        }
        result.found = true;
        result.startFrameNumber = bigEndianFrameNumber(*sample->data);
        result.frameQuanta = static_cast<std::int32_t>(sample->format->frameQuanta);
        result.dropFrame = (sample->format->timecodeFlags & kQMTimecodeFormatFlagDropFrame) != 0;
        break;
    }
    reader.cancelReading();
    return result;
}
