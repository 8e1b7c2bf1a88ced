#pragma once
// Pre-record: the seconds of picture kept before a take starts.
// - PreRecordSecondsPolicy: the rule for a source's pre-record length in whole seconds: 0 to 30
//   inclusive, 0 meaning no pre-record. Stored documents with any other value fail validation;
//   edits are clamped.
// - PreRecordBufferBudget: how many seconds of pre-record the capture device's ring can really hold
//   for the current input, given its fixed limits of 512 MiB and 3600 frames. The source settings
//   editor shows the estimate when it is shorter than what the operator asked for; labels that do
//   not parse give no estimate.
// Constants and pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct PreRecordSecondsPolicy {
    static constexpr ClosedRange<std::int64_t> range{0, 30};

    static constexpr bool isValidPersisted(std::int64_t seconds) { return range.contains(seconds); }
    static constexpr std::int64_t clamped(std::int64_t seconds) {
        if (seconds < range.lowerBound) {
            return range.lowerBound;
        }
        return seconds > range.upperBound ? range.upperBound : seconds;
    }

    PreRecordSecondsPolicy() = delete;
};

namespace PreRecordBufferBudget {

inline constexpr std::int64_t maxRetainedBytes = 536'870'912;
inline constexpr std::int64_t maxRetainedEntries = 3600;

struct FrameGeometry {
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Frames per second (half the field rate of an interlaced label).
    double fps = 0;

    friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
};

// The frame size and rate of an observed-format label: "1920x1080p29.97", or a bare height of 2160,
// 1080 or 720 lines ("1080i59.94"); none for anything else.
std::optional<FrameGeometry> observedFrameGeometry(std::string_view formatLabel);

// Bytes of one frame in the pixel format the engine labels "10-bit YCbCr 4:2:2" (48-pixel groups of
// 128 bytes per row), "8-bit YCbCr 4:2:2" or "8-bit BGRA"; none for other labels, sizes below 1 or
// sizes too large to count.
std::optional<std::int64_t> estimatedBytesPerFrame(std::int64_t width, std::int64_t height,
                                                   std::string_view observedPixelFormatLabel);

// The smallest of the frame cap, the byte cap and the request; 0 when nothing can be held.
double effectiveSeconds(std::int64_t bytesPerFrame, double fps, double requestedSeconds);

// The same from the two labels; none when the format does not parse or the pixel format is unknown.
std::optional<double> effectiveSeconds(std::string_view observedFormatLabel,
                                       std::string_view observedPixelFormatLabel, double requestedSeconds);

} // namespace PreRecordBufferBudget
