#include <QMSettings/Capture/VideoFormatMode.h>
#include <iterator>

namespace {

struct VideoFormatRow {
    VideoFormatMode::Value value;
    std::string_view rawValue;
    double fps; // 0 when the mode has no frame rate
    std::int32_t width;
    std::int32_t height;
    bool interlaced;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr VideoFormatRow kRows[] = {
    {VideoFormatMode::autoDetect, "auto", 0, 0, 0, false},
    {VideoFormatMode::hd1080p2398, "1080p23.98", 23.976, 1920, 1080, false},
    {VideoFormatMode::hd1080p24, "1080p24", 24, 1920, 1080, false},
    {VideoFormatMode::hd1080p25, "1080p25", 25, 1920, 1080, false},
    {VideoFormatMode::hd1080p2997, "1080p29.97", 29.97, 1920, 1080, false},
    {VideoFormatMode::hd1080p30, "1080p30", 30, 1920, 1080, false},
    {VideoFormatMode::hd1080i50, "1080i50", 25, 1920, 1080, true},
    {VideoFormatMode::hd1080i5994, "1080i59.94", 29.97, 1920, 1080, true},
    {VideoFormatMode::hd1080p50, "1080p50", 50, 1920, 1080, false},
    {VideoFormatMode::hd1080p5994, "1080p59.94", 59.94, 1920, 1080, false},
    {VideoFormatMode::hd720p50, "720p50", 50, 1280, 720, false},
    {VideoFormatMode::hd720p5994, "720p59.94", 59.94, 1280, 720, false},
    {VideoFormatMode::uhd2160p2398, "2160p23.98", 23.976, 3840, 2160, false},
    {VideoFormatMode::uhd2160p24, "2160p24", 24, 3840, 2160, false},
    {VideoFormatMode::uhd2160p25, "2160p25", 25, 3840, 2160, false},
    {VideoFormatMode::uhd2160p2997, "2160p29.97", 29.97, 3840, 2160, false},
    {VideoFormatMode::uhd2160p30, "2160p30", 30, 3840, 2160, false},
};

static_assert(std::size(kRows) == VideoFormatMode::allCases().size());

const VideoFormatRow& rowOf(VideoFormatMode mode) {
    return kRows[mode.value()];
}

} // namespace

std::optional<VideoFormatMode> VideoFormatMode::fromRawValue(std::string_view rawValue) {
    for (const VideoFormatRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return VideoFormatMode(row.value);
        }
    }
    return std::nullopt;
}

std::string_view VideoFormatMode::rawValue() const {
    return rowOf(*this).rawValue;
}

std::string VideoFormatMode::displayLabel(const LocalizationLookup& localize) const {
    if (value_ == autoDetect) {
        return localize ? localize(autoDetectLabelKey) : std::string(autoDetectLabelKey);
    }
    return std::string(rawValue());
}

std::optional<double> VideoFormatMode::canonicalFPS() const {
    if (value_ == autoDetect) {
        return std::nullopt;
    }
    return rowOf(*this).fps;
}

std::optional<VideoFormatMode::PixelDimensions> VideoFormatMode::pixelDimensions() const {
    if (value_ == autoDetect) {
        return std::nullopt;
    }
    return PixelDimensions{rowOf(*this).width, rowOf(*this).height};
}

bool VideoFormatMode::isInterlaced() const {
    return rowOf(*this).interlaced;
}
