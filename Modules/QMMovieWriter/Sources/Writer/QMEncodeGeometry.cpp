#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Writer/QMEncodeGeometry.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMinimumCroppedWidth = 64;
constexpr std::int64_t kMinimumResizeHalfWidth = 32;

std::int32_t clampedRaster(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// v210 packs six pixels in a block, so its crops keep whole blocks; other formats keep chroma pairs.
std::int64_t sideCrop(std::int64_t width, double fraction, bool v210) {
    const double pixels = static_cast<double>(width) * fraction;
    if (!(pixels > 0)) {
        return 0;
    }
    const auto whole = static_cast<std::int64_t>(std::floor(pixels));
    const std::int64_t step = v210 ? 6 : 2;
    return whole - whole % step;
}

} // namespace

QMEncodeGeometry QMDeriveEncodeGeometry(const QMEncodeGeometryRequest& request) {
    const bool v210 = request.pixelFormat == kQMPixelFormatV210;
    QMEncodeGeometry geometry;
    std::int64_t sourceWidth = request.width;
    geometry.fullGateEnabled = request.fullGateEnabled;
    if (request.fullGateEnabled) {
        const std::int64_t left = sideCrop(request.width, request.fullGateTuning[0], v210);
        const std::int64_t right = sideCrop(request.width, request.fullGateTuning[1], v210);
        const std::int64_t cropped = request.width - left - right;
        if (cropped >= kMinimumCroppedWidth) {
            sourceWidth = cropped;
            geometry.fullGateLeftCrop = clampedRaster(left);
        } else {
            geometry.fullGateEnabled = false;
        }
    }
    geometry.sourceWidth = clampedRaster(sourceWidth);
    geometry.sourceHeight = clampedRaster(request.height);
    geometry.encodeWidth = geometry.sourceWidth;
    geometry.encodeHeight = geometry.sourceHeight;

    const std::int64_t target = request.targetHeight;
    const bool knownTarget = target == 720 || target == 1080 || target == 2160;
    if (request.width > 0 && request.height > 0 && knownTarget && target < request.height) {
        // 2 x round(target x width / (2 x height)), halves rounded down.
        std::int64_t product = 0;
        if (!__builtin_mul_overflow(target, request.width, &product)) {
            const std::int64_t divisor = 2 * request.height;
            const std::int64_t quotient = product / divisor;
            const std::int64_t remainder = product % divisor;
            const std::int64_t halfWidth = quotient + (2 * remainder > divisor ? 1 : 0);
            const std::int64_t recordWidth = 2 * halfWidth;
            if (halfWidth >= kMinimumResizeHalfWidth && recordWidth < request.width) {
                geometry.encodeWidth = clampedRaster(recordWidth);
                geometry.encodeHeight = static_cast<std::int32_t>(target);
                geometry.recordResizeActive = true;
                geometry.recordResizeWide = v210;
            }
        }
    }
    return geometry;
}
