#pragma once
// One recorded audio channel: the 0-based input channel that feeds it and its linear gain. Every
// way of making one (building, decoding) normalises: the channel is clamped into 0...15, the gain
// into 0...2 (1.0 when not finite) and rounded to hundredths, so a held map is always in range.
// JSON form: {"gain": number, "inputChannel": integer}, both required; out-of-range values are
// normalised, not refused. A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Audio/AudioChannelCountOption.h>
#include <QMSettings/Shared/ScalarRange.h>
#include <QMSettings/Shared/SettingsJSONCoding.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class AudioChannelMap {
public:
    enum class DecodeError { notAnObject, missingKey, wrongType };

    static constexpr ClosedRange<std::int32_t> inputChannelRange{0, 15};
    static constexpr ClosedRange<double> gainRange{0.0, 2.0};

    AudioChannelMap(std::int64_t inputChannel, double gain);

    std::int32_t inputChannel() const { return inputChannel_; }
    double gain() const { return gain_; }
    // The gain in hundredths, 0 to 200.
    std::int32_t gainHundredths() const;
    // Always equal to this map: a held map is already normalised.
    AudioChannelMap normalized() const { return AudioChannelMap(inputChannel_, gain_); }

    static std::int32_t normalizedInputChannel(std::int64_t inputChannel);
    // Clamped (1.0 when not finite), then rounded half away from zero to hundredths.
    static double normalizedGain(double gain);

    // Each entry at gain 1.0: channel 0; 0-1; 0-3; 0-7; 0-15.
    static std::vector<AudioChannelMap> monoDefault();
    static std::vector<AudioChannelMap> stereoDefault();
    static std::vector<AudioChannelMap> quadDefault();
    static std::vector<AudioChannelMap> eightDefault();
    static std::vector<AudioChannelMap> sixteenDefault();
    static std::vector<AudioChannelMap> defaultMap(AudioChannelCountOption option);

    friend bool operator==(const AudioChannelMap&, const AudioChannelMap&) = default;

    friend struct SettingsJSONCoding<AudioChannelMap>;

private:
    std::int32_t inputChannel_;
    double gain_;
};

template <> struct std::hash<AudioChannelMap> {
    std::size_t operator()(const AudioChannelMap& map) const noexcept;
};
