#pragma once
// The video format a source asks its device for. Saved by its raw value, which is also its identity
// in pickers; the declaration order is the picker order. A plain value: copy it freely; every
// member may be called from any thread (displayLabel runs the given lookup on the caller's thread).

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct VideoFormatModeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        autoDetect,
        hd1080p2398,
        hd1080p24,
        hd1080p25,
        hd1080p2997,
        hd1080p30,
        hd1080i50,
        hd1080i5994,
        hd1080p50,
        hd1080p5994,
        hd720p50,
        hd720p5994,
        uhd2160p2398,
        uhd2160p24,
        uhd2160p25,
        uhd2160p2997,
        uhd2160p30,
    };
};

class VideoFormatMode : public QMRawValueEnum<VideoFormatMode, VideoFormatModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // The raw value matches exactly, case-sensitive ("1080I50" and "1080p23.976" are none). fps is
    // the frame rate as written (0 for autoDetect, which has none); width and height in pixels.
    struct Row {
        Value value;
        std::string_view rawValue;
        double fps;
        std::int32_t width;
        std::int32_t height;
        bool interlaced;
    };
    static constexpr Row rawValues[] = {
        {autoDetect, "auto", 0, 0, 0, false},
        {hd1080p2398, "1080p23.98", 23.976, 1920, 1080, false},
        {hd1080p24, "1080p24", 24, 1920, 1080, false},
        {hd1080p25, "1080p25", 25, 1920, 1080, false},
        {hd1080p2997, "1080p29.97", 29.97, 1920, 1080, false},
        {hd1080p30, "1080p30", 30, 1920, 1080, false},
        {hd1080i50, "1080i50", 25, 1920, 1080, true},
        {hd1080i5994, "1080i59.94", 29.97, 1920, 1080, true},
        {hd1080p50, "1080p50", 50, 1920, 1080, false},
        {hd1080p5994, "1080p59.94", 59.94, 1920, 1080, false},
        {hd720p50, "720p50", 50, 1280, 720, false},
        {hd720p5994, "720p59.94", 59.94, 1280, 720, false},
        {uhd2160p2398, "2160p23.98", 23.976, 3840, 2160, false},
        {uhd2160p24, "2160p24", 24, 3840, 2160, false},
        {uhd2160p25, "2160p25", 25, 3840, 2160, false},
        {uhd2160p2997, "2160p29.97", 29.97, 3840, 2160, false},
        {uhd2160p30, "2160p30", 30, 3840, 2160, false},
    };

    struct PixelDimensions {
        std::int32_t width;
        std::int32_t height;
        friend constexpr bool operator==(const PixelDimensions&, const PixelDimensions&) = default;
    };

    // Resolves a localisation key to the text of the current interface language.
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    // The localisation key of autoDetect's label; every other label is the raw value itself.
    static constexpr std::string_view autoDetectLabelKey = "source.video.auto_detect";

    std::string_view id() const { return rawValue(); }
    std::string displayLabel(const LocalizationLookup& localize) const;

    // Frames per second as written ("23.976", not 24000/1001); an interlaced mode gives its frame
    // rate, not its field rate. None for autoDetect.
    std::optional<double> canonicalFPS() const;
    // None for autoDetect.
    std::optional<PixelDimensions> pixelDimensions() const;
    bool isInterlaced() const { return row().interlaced; }
};
static_assert(VideoFormatMode::hasDistinctRows());
