#pragma once
// Timecode component and frame-count arithmetic with SMPTE drop-frame, shared by the conversion
// functions and the label exactness test. Intermediate values are 128-bit so no input can wrap.

#include <RulesCore/qm_core_timecode.h>
#include <cstdint>

namespace qm_core_detail::timecode {

__extension__ typedef __int128 Wide;

// A nominal rate of 0 or less means 24.
constexpr std::int64_t effectiveRate(std::int32_t nominalRate) {
    return nominalRate <= 0 ? 24 : nominalRate;
}

constexpr bool rateHasDropFrame(std::int64_t rate) {
    return rate >= 30 && rate % 30 == 0;
}

// Frame numbers skipped at the start of each minute that is not a multiple of ten.
constexpr std::int64_t droppedPerMinute(std::int64_t rate) {
    return rateHasDropFrame(rate) ? rate / 15 : 0;
}

struct Components {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
};

constexpr Components unpack(QMCoreTimecodeComponents packed) {
    return Components{
        static_cast<std::uint8_t>(packed & 0xFFu), static_cast<std::uint8_t>((packed >> 8) & 0xFFu),
        static_cast<std::uint8_t>((packed >> 16) & 0xFFu), static_cast<std::uint8_t>((packed >> 24) & 0xFFu)};
}

constexpr QMCoreTimecodeComponents pack(Components c) {
    return static_cast<QMCoreTimecodeComponents>(c.hours) |
           static_cast<QMCoreTimecodeComponents>(c.minutes) << 8 |
           static_cast<QMCoreTimecodeComponents>(c.seconds) << 16 |
           static_cast<QMCoreTimecodeComponents>(c.frames) << 24;
}

constexpr std::int64_t componentsToFrameCount(QMCoreTimecodeComponents packed, std::int32_t nominalRate,
                                              bool dropFrame) {
    const Components c = unpack(packed);
    const std::int64_t rate = effectiveRate(nominalRate);
    const std::int64_t hours = c.hours % 24;
    // At most (23 * 3600 + 255 * 60 + 255) * (2^31 - 1) + 255: far inside 64 bits.
    std::int64_t count = (hours * 3600 + c.minutes * 60 + c.seconds) * rate + c.frames;
    if (dropFrame && rateHasDropFrame(rate)) {
        const std::int64_t minutes = hours * 60 + c.minutes;
        count -= droppedPerMinute(rate) * (minutes - minutes / 10);
        if (count < 0) {
            count = 0;
        }
    }
    return count;
}

constexpr QMCoreTimecodeComponents frameCountToComponents(std::int64_t frameCount, std::int32_t nominalRate,
                                                          bool dropFrame) {
    const Wide rate = effectiveRate(nominalRate);
    Wide count = frameCount < 0 ? 0 : frameCount;
    if (dropFrame && rateHasDropFrame(static_cast<std::int64_t>(rate))) {
        // Put the skipped frame numbers back, so that plain arithmetic yields the drop-frame label.
        const Wide dropped = droppedPerMinute(static_cast<std::int64_t>(rate));
        const Wide framesPerTenMinutes = rate * 600 - 9 * dropped;
        const Wide framesPerDroppedMinute = rate * 60 - dropped;
        const Wide blocks = count / framesPerTenMinutes;
        const Wide rest = count - blocks * framesPerTenMinutes;
        const Wide restPastFirstMinute = rest > dropped ? rest - dropped : 0;
        count += 9 * dropped * blocks + dropped * (restPastFirstMinute / framesPerDroppedMinute);
    }
    const Wide totalSeconds = count / rate;
    Components c;
    c.frames = static_cast<std::uint8_t>(static_cast<std::uint64_t>(count - totalSeconds * rate) % 256);
    c.hours = static_cast<std::uint8_t>(totalSeconds / 3600 % 24);
    c.minutes = static_cast<std::uint8_t>(totalSeconds / 60 % 60);
    c.seconds = static_cast<std::uint8_t>(totalSeconds % 60);
    return pack(c);
}

} // namespace qm_core_detail::timecode
