#include <QMCodec/QMCodecEncoderRegistry.h>
#include <QMSettings/Destination/AVPreset.h>
#include <QMSettings/Destination/AVPresetEncoderProbe.h>
#include <cmath>

namespace {

bool isNear(double rate, double nominal) {
    return std::fabs(rate - nominal) < 0.06;
}

} // namespace

std::optional<std::string> AVPreset::resolvedCodecFourCC(std::int64_t width, std::int64_t height,
                                                         double framesPerSecond, bool interlaced) const {
    if (!isAVCIntra()) {
        return std::string(avCodecString());
    }
    const std::string_view prefix = value() == avcIntra50 ? "ai5" : value() == avcIntra100 ? "ai1" : "ai2";
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0) {
        return std::nullopt;
    }
    constexpr double acceptedRates[] = {23.976, 24, 25, 29.97, 30, 50, 59.94, 60};
    bool accepted = false;
    for (double nominal : acceptedRates) {
        accepted = accepted || isNear(framesPerSecond, nominal);
    }
    if (!accepted) {
        return std::nullopt;
    }
    const bool family25 = isNear(framesPerSecond, 25) || isNear(framesPerSecond, 50);

    std::optional<char> last;
    if (width == 1920 && height == 1080) {
        if (!interlaced) {
            last = family25 ? '2' : '3';
        } else if (isNear(framesPerSecond, 25)) {
            last = '5';
        } else if (isNear(framesPerSecond, 29.97) || isNear(framesPerSecond, 30)) {
            last = '6';
        }
    } else if (width == 1280 && height == 720 && !interlaced) {
        last = family25 ? 'q' : 'p';
    }
    if (!last) {
        return std::nullopt;
    }
    return std::string(prefix) + *last;
}

bool AVPreset::dnxEncoderAvailable() {
    // A function-local static: concurrent first readers wait for the one probe.
    static const bool available =
        AVPresetEncoderProbe::listsDNxEncoder(AVPresetEncoderProbe::platformEncoderList());
    return available;
}

bool AVPreset::avcIntraEncoderAvailable() {
    return QMCodecAVCIntraEncoderAvailable();
}
