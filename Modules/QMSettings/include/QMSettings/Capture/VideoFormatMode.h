#pragma once
// The video format a source asks its device for. Saved by its raw value, which is also its identity
// in pickers; the declaration order is the picker order. A plain value: copy it freely; every
// member may be called from any thread (displayLabel runs the given lookup on the caller's thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class VideoFormatMode {
public:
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

    struct PixelDimensions {
        std::int32_t width;
        std::int32_t height;
        friend constexpr bool operator==(const PixelDimensions&, const PixelDimensions&) = default;
    };

    // Resolves a localisation key to the text of the current interface language.
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    // The localisation key of autoDetect's label; every other label is the raw value itself.
    static constexpr std::string_view autoDetectLabelKey = "source.video.auto_detect";

    constexpr VideoFormatMode(Value value) : value_(value) {}

    // Exactly the raw values, case-sensitive ("1080I50" and "1080p23.976" are none).
    static std::optional<VideoFormatMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<VideoFormatMode, 17> allCases() {
        return {autoDetect,   hd1080p2398, hd1080p24,  hd1080p25,    hd1080p2997, hd1080p30,
                hd1080i50,    hd1080i5994, hd1080p50,  hd1080p5994,  hd720p50,    hd720p5994,
                uhd2160p2398, uhd2160p24,  uhd2160p25, uhd2160p2997, uhd2160p30};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string displayLabel(const LocalizationLookup& localize) const;

    // Frames per second as written ("23.976", not 24000/1001); an interlaced mode gives its frame
    // rate, not its field rate. None for autoDetect.
    std::optional<double> canonicalFPS() const;
    // None for autoDetect.
    std::optional<PixelDimensions> pixelDimensions() const;
    bool isInterlaced() const;

    friend constexpr bool operator==(VideoFormatMode, VideoFormatMode) = default;

private:
    Value value_;
};

template <> struct std::hash<VideoFormatMode> {
    std::size_t operator()(VideoFormatMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
