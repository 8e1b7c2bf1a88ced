#include "Input/QMAudioChannelPolarity.h"

#include <cstring>
#include <limits>

void QMInvertAudioChannel(void* buffer, std::int64_t frames, std::int32_t channels, std::int32_t bits) {
    if (buffer == nullptr || frames < 1 || channels < 2) {
        return;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const std::int64_t stride = static_cast<std::int64_t>(channels) * (bits / 8);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        std::uint8_t* sample = bytes + frame * stride + bits / 8;
        if (bits == 16) {
            std::int16_t value = 0;
            std::memcpy(&value, sample, 2);
            value = value == std::numeric_limits<std::int16_t>::min()
                        ? std::numeric_limits<std::int16_t>::max()
                        : static_cast<std::int16_t>(-value);
            std::memcpy(sample, &value, 2);
        } else if (bits == 24) {
            std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample[0]) |
                                                           (static_cast<std::uint32_t>(sample[1]) << 8) |
                                                           (static_cast<std::uint32_t>(sample[2]) << 16));
            if ((value & 0x800000) != 0) {
                value -= 0x1000000;
            }
            value = value == -8'388'608 ? 8'388'607 : -value;
            const auto raw = static_cast<std::uint32_t>(value);
            sample[0] = static_cast<std::uint8_t>(raw);
            sample[1] = static_cast<std::uint8_t>(raw >> 8);
            sample[2] = static_cast<std::uint8_t>(raw >> 16);
        } else if (bits == 32) {
            std::int32_t value = 0;
            std::memcpy(&value, sample, 4);
            value = value == std::numeric_limits<std::int32_t>::min()
                        ? std::numeric_limits<std::int32_t>::max()
                        : -value;
            std::memcpy(sample, &value, 4);
        } else {
            return;
        }
    }
}
