#include <QMCodec/QMCodecEncoderRegistry.h>
#include <QMSettings/Destination/AVPreset.h>
#include <QMSettings/Destination/AVPresetEncoderProbe.h>
#include <cmath>

namespace {

struct PresetRow {
    std::string_view rawValue;
    std::string_view codecFamily;
    std::string_view avCodecString;
    std::string_view fileExtension;
    double approxMBps1080p;
    std::int32_t dnxReferenceMbps;
};

// One row per case, in declaration order.
constexpr PresetRow presetRows[] = {
    {"ProRes 422 Proxy", "ProRes", "apco", "mov", 6, 0},
    {"ProRes 422 LT", "ProRes", "apcs", "mov", 13, 0},
    {"ProRes 422", "ProRes", "apcn", "mov", 18, 0},
    {"ProRes 422 HQ", "ProRes", "apch", "mov", 28, 0},
    {"ProRes 4444", "ProRes", "ap4h", "mov", 42, 0},
    {"H.264 High", "H.264", "avc1", "mp4", 2.5, 0},
    {"H.264 Medium", "H.264", "avc1", "mp4", 1.5, 0},
    {"HEVC (H.265)", "HEVC", "hvc1", "mp4", 1.8, 0},
    {"DNxHR LB", "DNxHR", "AVdn", "mov", 4.5, 36},
    {"DNxHR SQ", "DNxHR", "AVdn", "mov", 9.4, 75},
    {"DNxHR HQ", "DNxHR", "AVdn", "mov", 14.4, 115},
    {"DNxHR HQX", "DNxHR", "AVdn", "mov", 21.9, 175},
    {"DNxHR 444", "DNxHR", "AVdn", "mov", 43.8, 350},
    {"DNxHD 36", "DNxHD", "AVdn", "mov", 4.5, 36},
    {"DNxHD 145", "DNxHD", "AVdn", "mov", 15, 120},
    {"DNxHD 220", "DNxHD", "AVdn", "mov", 23.1, 185},
    {"ProRes 4444 XQ", "ProRes", "ap4x", "mov", 60, 0},
    {"Uncompressed 10-bit 4:2:2", "Uncompressed", "v210", "mov", 158, 0},
    {"Uncompressed 8-bit 4:2:2", "Uncompressed", "2vuy", "mov", 118.5, 0},
    {"AVC-Intra Class 50", "AVC-Intra 50", "AVCI", "mov", 6.25, 0},
    {"AVC-Intra Class 100", "AVC-Intra 100", "AVCI", "mov", 12.5, 0},
    {"AVC-Intra Class 200", "AVC-Intra 200", "AVCI", "mov", 25, 0},
};

static_assert(std::size(presetRows) == AVPreset::allCases().size());

const PresetRow& rowOf(AVPreset preset) {
    return presetRows[static_cast<std::size_t>(preset.value())];
}

bool isNear(double rate, double nominal) {
    return std::fabs(rate - nominal) < 0.06;
}

} // namespace

std::optional<AVPreset> AVPreset::fromRawValue(std::string_view rawValue) {
    for (AVPreset preset : allCases()) {
        if (preset.rawValue() == rawValue) {
            return preset;
        }
    }
    return std::nullopt;
}

std::string_view AVPreset::rawValue() const {
    return rowOf(*this).rawValue;
}

std::string_view AVPreset::codecFamily() const {
    return rowOf(*this).codecFamily;
}

std::string_view AVPreset::avCodecString() const {
    return rowOf(*this).avCodecString;
}

std::string_view AVPreset::fileExtension() const {
    return rowOf(*this).fileExtension;
}

double AVPreset::approxMBps1080p() const {
    return rowOf(*this).approxMBps1080p;
}

std::int32_t AVPreset::dnxReferenceMbps() const {
    return rowOf(*this).dnxReferenceMbps;
}

std::optional<std::string> AVPreset::resolvedCodecFourCC(std::int64_t width, std::int64_t height,
                                                         double framesPerSecond, bool interlaced) const {
    if (!isAVCIntra()) {
        return std::string(avCodecString());
    }
    const std::string_view prefix = value_ == avcIntra50 ? "ai5" : value_ == avcIntra100 ? "ai1" : "ai2";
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
