#include <QMSettings/Capture/ObservedFormatLabel.h>
#include <QMSettings/Recording/PreRecord.h>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace PreRecordBufferBudget {

namespace {

// The whole text as a decimal integer (digits only: a raster holds no signs).
std::optional<std::int64_t> wholeInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The whole text as a floating-point number, independent of the process locale.
std::optional<double> wholeDouble(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> widthForHeight(std::int64_t height) {
    switch (height) {
    case 2160:
        return 3840;
    case 1080:
        return 1920;
    case 720:
        return 1280;
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> checkedProduct(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return std::nullopt;
    }
    return product;
}

} // namespace

std::optional<FrameGeometry> observedFrameGeometry(std::string_view formatLabel) {
    const std::optional<ObservedFormatLabel::Parts> parts = ObservedFormatLabel::parts(formatLabel);
    if (!parts) {
        return std::nullopt;
    }
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    if (const std::size_t x = parts->raster.find('x'); x != std::string::npos) {
        width = wholeInteger(std::string_view(parts->raster).substr(0, x));
        height = wholeInteger(std::string_view(parts->raster).substr(x + 1));
    } else {
        height = wholeInteger(parts->raster);
        if (height) {
            width = widthForHeight(*height);
        }
    }
    if (!width || !height) {
        return std::nullopt;
    }
    std::optional<double> rate = wholeDouble(parts->rate);
    if (!rate || !std::isfinite(*rate) || *rate <= 0) {
        return std::nullopt;
    }
    if (parts->scan == "i") {
        *rate /= 2;
    }
    if (*width < 1 || *height < 1 || !(*rate > 0)) {
        return std::nullopt;
    }
    return FrameGeometry{*width, *height, *rate};
}

std::optional<std::int64_t> estimatedBytesPerFrame(std::int64_t width, std::int64_t height,
                                                   std::string_view observedPixelFormatLabel) {
    if (width < 1 || height < 1) {
        return std::nullopt;
    }
    if (observedPixelFormatLabel == "10-bit YCbCr 4:2:2") {
        const std::int64_t groups = width / 48 + (width % 48 != 0 ? 1 : 0);
        const auto rowBytes = checkedProduct(groups, 128);
        return rowBytes ? checkedProduct(height, *rowBytes) : std::nullopt;
    }
    std::int64_t bytesPerPixel = 0;
    if (observedPixelFormatLabel == "8-bit YCbCr 4:2:2") {
        bytesPerPixel = 2;
    } else if (observedPixelFormatLabel == "8-bit BGRA") {
        bytesPerPixel = 4;
    } else {
        return std::nullopt;
    }
    const auto pixels = checkedProduct(height, width);
    return pixels ? checkedProduct(*pixels, bytesPerPixel) : std::nullopt;
}

double effectiveSeconds(std::int64_t bytesPerFrame, double fps, double requestedSeconds) {
    if (bytesPerFrame < 1 || !(fps > 0) || !std::isfinite(fps)) {
        return 0;
    }
    if (!(requestedSeconds > 0) || !std::isfinite(requestedSeconds)) {
        return 0;
    }
    const double byteCap = static_cast<double>(maxRetainedBytes) / (fps * static_cast<double>(bytesPerFrame));
    const double frameCap = static_cast<double>(maxRetainedEntries) / fps;
    const double result = std::min({frameCap, byteCap, requestedSeconds});
    return std::isfinite(result) && result > 0 ? result : 0;
}

std::optional<double> effectiveSeconds(std::string_view observedFormatLabel,
                                       std::string_view observedPixelFormatLabel, double requestedSeconds) {
    const std::optional<FrameGeometry> geometry = observedFrameGeometry(observedFormatLabel);
    if (!geometry) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> bytes =
        estimatedBytesPerFrame(geometry->width, geometry->height, observedPixelFormatLabel);
    if (!bytes) {
        return std::nullopt;
    }
    return effectiveSeconds(*bytes, geometry->fps, requestedSeconds);
}

} // namespace PreRecordBufferBudget
