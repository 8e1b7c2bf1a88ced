#include "SimPatterns.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

struct Bar {
    std::uint8_t y, cb, cr, r, g, b;
};

// 75% bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr Bar kBars[8] = {{180, 128, 128, 191, 191, 191}, {168, 44, 136, 191, 191, 0},
                          {145, 147, 44, 0, 191, 191},    {133, 63, 52, 0, 191, 0},
                          {63, 193, 204, 191, 0, 191},    {51, 109, 212, 191, 0, 0},
                          {28, 212, 120, 0, 0, 191},      {16, 128, 128, 0, 0, 0}};
constexpr Bar kBlack{16, 128, 128, 0, 0, 0};

const Bar& barAt(long x, long width, std::uint64_t counter, bool black) {
    if (black) {
        return kBlack;
    }
    const long barWidth = std::max<long>(1, width / 8);
    const auto shifted = static_cast<std::uint64_t>(x) + counter * 8;
    return kBars[(shifted / static_cast<std::uint64_t>(barWidth)) % 8];
}

void drawRow(BMDPixelFormat format, long width, std::uint64_t counter, bool black, std::uint8_t* row) {
    switch (format) {
    case bmdFormat8BitYUV:
        for (long x = 0; x < width; x += 2) {
            const Bar& bar = barAt(x, width, counter, black);
            std::uint8_t* p = row + x * 2;
            p[0] = bar.cb;
            p[1] = bar.y;
            p[2] = bar.cr;
            p[3] = bar.y;
        }
        break;
    case bmdFormat8BitBGRA:
        for (long x = 0; x < width; ++x) {
            const Bar& bar = barAt(x, width, counter, black);
            std::uint8_t* p = row + x * 4;
            p[0] = bar.b;
            p[1] = bar.g;
            p[2] = bar.r;
            p[3] = 255;
        }
        break;
    case bmdFormat10BitYUV: {
        // Six pixels in four little-endian words: Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5.
        for (long group = 0; group * 6 < width; ++group) {
            std::uint32_t samples[12];
            for (int pair = 0; pair < 3; ++pair) {
                const Bar& bar = barAt(group * 6 + pair * 2, width, counter, black);
                samples[pair * 4 + 0] = bar.cb * 4u;
                samples[pair * 4 + 1] = bar.y * 4u;
                samples[pair * 4 + 2] = bar.cr * 4u;
                samples[pair * 4 + 3] = bar.y * 4u;
            }
            for (int word = 0; word < 4; ++word) {
                const std::uint32_t value =
                    samples[word * 3] | (samples[word * 3 + 1] << 10) | (samples[word * 3 + 2] << 20);
                std::memcpy(row + group * 16 + word * 4, &value, 4);
            }
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

std::vector<std::uint8_t> simDrawPicture(BMDPixelFormat format, long width, long height, long rowBytes,
                                         std::uint64_t counter, std::uint32_t cardIndex, bool black) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes * height), 0);
    if (height <= 0 || rowBytes < 16) {
        return pixels;
    }
    drawRow(format, width, counter, black, pixels.data());
    for (long y = 1; y < height; ++y) {
        std::memcpy(pixels.data() + y * rowBytes, pixels.data(), static_cast<std::size_t>(rowBytes));
    }
    std::memcpy(pixels.data(), &kSimCounterMagic, 4);
    std::memcpy(pixels.data() + 4, &counter, 8);
    std::memcpy(pixels.data() + 12, &cardIndex, 4);
    return pixels;
}

std::int64_t simAudioSampleAtFrame(const SimModeInfo& mode, std::uint64_t frameIndex) {
    return static_cast<std::int64_t>(static_cast<SimInt128>(frameIndex) * 48000 * mode.frameDuration /
                                     mode.timeScale);
}

std::uint32_t simAudioSamplesForFrame(const SimModeInfo& mode, std::uint64_t frameIndex) {
    return static_cast<std::uint32_t>(simAudioSampleAtFrame(mode, frameIndex + 1) -
                                      simAudioSampleAtFrame(mode, frameIndex));
}

std::vector<std::uint8_t> simTone(std::int64_t firstSample, std::uint32_t sampleFrames,
                                  std::uint32_t channels, BMDAudioSampleType sampleType) {
    const std::size_t bytesPerSample = sampleType == bmdAudioSampleType32bitInteger ? 4 : 2;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sampleFrames) * channels * bytesPerSample);
    const double amplitude = std::pow(10.0, -20.0 / 20.0);
    for (std::uint32_t frame = 0; frame < sampleFrames; ++frame) {
        const auto sampleIndex = firstSample + frame;
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            const double frequency = 1000.0 * (channel + 1);
            // Phase from the exact sample index modulo one period's worth, so long runs keep precision.
            const double phase =
                2.0 * std::numbers::pi * frequency * static_cast<double>(sampleIndex % 48000) / 48000.0;
            const double value = amplitude * std::sin(phase);
            std::uint8_t* out =
                bytes.data() + (static_cast<std::size_t>(frame) * channels + channel) * bytesPerSample;
            if (bytesPerSample == 4) {
                const auto sample = static_cast<std::int32_t>(value * 2147483647.0);
                std::memcpy(out, &sample, 4);
            } else {
                const auto sample = static_cast<std::int16_t>(value * 32767.0);
                std::memcpy(out, &sample, 2);
            }
        }
    }
    return bytes;
}

namespace {

// Timecode frames per second for a mode: the rounded rate, halved above 30.
unsigned timecodeRate(const SimModeInfo& mode) {
    const auto rate = static_cast<unsigned>((mode.timeScale + mode.frameDuration / 2) / mode.frameDuration);
    return rate > 30 ? rate / 2 : rate;
}

bool dropFrameApplies(const SimModeInfo& mode, bool dropFrame) {
    return dropFrame && mode.frameDuration == 1001 && timecodeRate(mode) == 30;
}

} // namespace

std::optional<std::uint64_t> simTimecodeFrames(const std::string& text, const SimModeInfo& mode,
                                               bool dropFrame) {
    unsigned h = 0, m = 0, s = 0, f = 0;
    char separator = 0;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c%2u", &h, &m, &s, &separator, &f) != 5 || h > 23 || m > 59 ||
        s > 59 || f >= timecodeRate(mode)) {
        return std::nullopt;
    }
    const unsigned rate = timecodeRate(mode);
    std::uint64_t frames = ((h * 60ull + m) * 60 + s) * rate + f;
    if (dropFrameApplies(mode, dropFrame)) {
        const std::uint64_t totalMinutes = h * 60ull + m;
        frames -= 2 * (totalMinutes - totalMinutes / 10);
    }
    return frames;
}

SimTimecodeValue simTimecodeAt(std::uint64_t startFrames, std::uint64_t pictureIndex, const SimModeInfo& mode,
                               bool dropFrame, bool recording) {
    const auto pictureRate = (mode.timeScale + mode.frameDuration / 2) / mode.frameDuration;
    const bool paired = pictureRate > 30;
    const unsigned rate = timecodeRate(mode);
    std::uint64_t frames = startFrames + (paired ? pictureIndex / 2 : pictureIndex);
    SimTimecodeValue value;
    if (dropFrameApplies(mode, dropFrame)) {
        // Frame count to display number: add back the two numbers skipped each minute but every tenth.
        constexpr std::uint64_t kPerTenMinutes = 17982;
        constexpr std::uint64_t kPerMinute = 1798;
        frames %= kPerTenMinutes * 6 * 24;
        const std::uint64_t tens = frames / kPerTenMinutes;
        const std::uint64_t rest = frames % kPerTenMinutes;
        frames += 18 * tens + (rest > 1 ? 2 * ((rest - 2) / kPerMinute) : 0);
        value.flags |= bmdTimecodeIsDropFrame;
    }
    frames %= static_cast<std::uint64_t>(rate) * 86400;
    value.frames = static_cast<std::uint8_t>(frames % rate);
    const std::uint64_t seconds = frames / rate;
    value.seconds = static_cast<std::uint8_t>(seconds % 60);
    value.minutes = static_cast<std::uint8_t>(seconds / 60 % 60);
    value.hours = static_cast<std::uint8_t>(seconds / 3600 % 24);
    if (paired && pictureIndex % 2 == 1) {
        value.flags |= bmdTimecodeFieldMark;
    }
    if (recording) {
        value.flags |= bmdTimecodeRecordingTriggered;
    }
    return value;
}

std::vector<std::uint8_t> simVPIDBytes(const SimModeInfo& mode, const std::string& colorimetry,
                                       const std::string& transfer) {
    const std::uint8_t transferBits = transfer == "hlg" ? 1 : transfer == "pq" ? 2 : 0;
    const bool rec2020 = colorimetry == "rec2020";
    const bool progressive = mode.dominance == bmdProgressiveFrame;
    // SMPTE ST 352 for a 1080-line 1.5 Gb/s payload: byte 1 the payload identifier (version 1);
    // byte 2 the scan bits, the transfer characteristic (bits 4-5) and the picture rate; byte 3 the
    // colorimetry, which this payload carries in bit 4 (low) and bit 7 (high), over 4:2:2 sampling;
    // byte 4 the 10-bit depth.
    return {0x85, static_cast<std::uint8_t>((progressive ? 0xC0 : 0x00) | (transferBits << 4) | 0x0A),
            static_cast<std::uint8_t>(rec2020 ? 0x80 : 0x00), 0x01};
}
