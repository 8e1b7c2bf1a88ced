#include <QMMovieWriter/Format/QMWriterCodecChecks.h>
#include <array>
#include <cmath>

namespace {

constexpr std::array<std::string_view, 3> kAVCIntraFamilies{"ai5", "ai1", "ai2"};
constexpr std::array<double, 8> kAVCIntraRates{23.976, 24, 25, 29.97, 30, 50, 59.94, 60};
constexpr double kRateTolerance = 0.06;

bool rateIs(double rate, double nominal) {
    return std::fabs(rate - nominal) <= kRateTolerance;
}

// The last character the AVC-Intra code must carry, or none when no code names the format.
std::optional<char> expectedAVCIntraSuffix(std::int64_t width, std::int64_t height, double rate,
                                           bool interlaced) {
    const bool palFamily = rateIs(rate, 25) || rateIs(rate, 50);
    if (width == 1920 && height == 1080) {
        if (!interlaced) {
            return palFamily ? '2' : '3';
        }
        if (rateIs(rate, 25)) {
            return '5';
        }
        if (rateIs(rate, 29.97) || rateIs(rate, 30)) {
            return '6';
        }
        return std::nullopt;
    }
    if (width == 1280 && height == 720 && !interlaced) {
        return palFamily ? 'q' : 'p';
    }
    return std::nullopt;
}

constexpr std::int64_t kMaximumFrameMacroblocks = 8192;
constexpr double kMaximumMacroblocksPerSecond = 245760;

std::int64_t macroblocks(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Sides past any real raster would overflow the product; they exceed every limit anyway.
    constexpr std::int64_t kLargestSide = std::int64_t{1} << 40;
    if (width > kLargestSide || height > kLargestSide) {
        return kMaximumFrameMacroblocks + 1;
    }
    const std::int64_t columns = (width + 15) / 16;
    const std::int64_t rows = (height + 15) / 16;
    if (columns > kMaximumFrameMacroblocks || rows > kMaximumFrameMacroblocks) {
        return kMaximumFrameMacroblocks + 1;
    }
    return columns * rows;
}

} // namespace

bool QMAJACodecIsAVCIntra(std::string_view codec) {
    if (codec.size() != 4) {
        return false;
    }
    for (std::string_view family : kAVCIntraFamilies) {
        if (codec.starts_with(family)) {
            return true;
        }
    }
    return false;
}

bool QMWriterAVCIntraMOVRangeUnsafe(std::string_view codec, bool pathIsQuickTimeMovie) {
    return pathIsQuickTimeMovie && QMAJACodecIsAVCIntra(codec);
}

bool QMAJAAVCIntraCodecMatchesFormat(std::string_view codec, std::int64_t width, std::int64_t height,
                                     double frameRate, bool interlaced) {
    if (!QMAJACodecIsAVCIntra(codec) || !std::isfinite(frameRate) || frameRate <= 0) {
        return false;
    }
    bool knownRate = false;
    for (double rate : kAVCIntraRates) {
        knownRate = knownRate || rateIs(frameRate, rate);
    }
    if (!knownRate) {
        return false;
    }
    const std::optional<char> suffix = expectedAVCIntraSuffix(width, height, frameRate, interlaced);
    return suffix.has_value() && codec[3] == *suffix;
}

QMH264ProfileLevelChoice QMH264ValidatedProfileLevel(std::optional<H264Profile> profileLevel,
                                                     std::int64_t width, std::int64_t height,
                                                     double frameRate, std::int64_t bitRate) {
    if (!profileLevel) {
        return {H264Profile::highAuto, false};
    }
    std::int64_t maximumBitRate = 0;
    if (*profileLevel == H264Profile::high40) {
        maximumBitRate = 25'000'000;
    } else if (*profileLevel == H264Profile::high41) {
        maximumBitRate = 62'500'000;
    } else {
        return {*profileLevel, false};
    }
    const std::int64_t frameMacroblocks = macroblocks(width, height);
    const bool tooLarge = frameMacroblocks > kMaximumFrameMacroblocks;
    const bool tooFast =
        frameRate > 0 && frameRate * static_cast<double>(frameMacroblocks) > kMaximumMacroblocksPerSecond;
    const bool tooDense = bitRate > 0 && bitRate > maximumBitRate;
    if (tooLarge || tooFast || tooDense) {
        return {H264Profile::highAuto, true};
    }
    return {*profileLevel, false};
}

bool QMWriterSpecRequestsOverlayRenderer(const QMVideoEncodeSpec* spec) {
    if (spec == nullptr) {
        return false;
    }
    const bool previewDraws =
        spec->preview.gridMode > 0 || spec->preview.letterboxAspect > 0.001 || spec->preview.centerCross;
    return spec->burnInTimecode || spec->burnInSourceName || (spec->preview.enabled && previewDraws);
}

bool QMWriterSpecRequestsPictureProcessing(const QMVideoEncodeSpec* spec) {
    if (spec == nullptr) {
        return false;
    }
    const bool lut = !spec->lutPath.empty() && spec->lutStrength > 0;
    const bool composite = spec->composite.mode != 0 || spec->composite.keyEnabled != 0;
    return QMWriterSpecRequestsOverlayRenderer(spec) || lut || spec->hasCDL || composite ||
           spec->objectMatteBake;
}
