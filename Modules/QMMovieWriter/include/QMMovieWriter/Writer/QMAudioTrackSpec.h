#pragma once
// One audio track a writer is asked to write, as the take's opening receives it. A plain value;
// any thread.

#include <cstdint>
#include <string>
#include <vector>

struct QMAudioTrackSpec {
    // 1 to 16.
    std::int32_t channels = 0;
    std::vector<std::int32_t> channelMap;
    std::string language;
    // UTF-8.
    std::string name;
    // 0 linear PCM written as 24-bit integers, 1 AAC.
    std::int32_t codec = 0;
    // 44100 or 48000.
    std::int32_t sampleRate = 48000;
    std::uint32_t bitrateKbps = 0;

    friend bool operator==(const QMAudioTrackSpec&, const QMAudioTrackSpec&) = default;
};
