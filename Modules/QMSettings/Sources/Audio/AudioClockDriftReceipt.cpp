#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Audio/AudioClockDriftReceipt.h>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::array<std::string_view, 4> kStatusRawValues = {"unknown", "insufficient", "nominal", "drift"};
constexpr std::array<std::string_view, 3> kBasisRawValues = {"unavailable", "legacy", "span"};

// The integer value of a number as the engine's number objects give it: a Boolean is 0 or 1, a
// fraction is truncated toward zero and saturates at the 64-bit bounds, not-a-number is 0. Values
// that are not numbers have no integer value.
std::optional<std::int64_t> integerValue(const QMPropertyListValue& value) {
    if (const auto flag = value.boolValue()) {
        return *flag ? 1 : 0;
    }
    if (const auto integer = value.integerValue()) {
        return *integer;
    }
    if (const auto real = value.doubleValue()) {
        if (std::isnan(*real)) {
            return 0;
        }
        // 2^63 is the first double beyond the signed range.
        if (*real >= 9223372036854775808.0) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (*real < -9223372036854775808.0) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

} // namespace

std::optional<AudioClockDriftReceipt::Status>
AudioClockDriftReceipt::Status::fromRawValue(std::string_view rawValue) {
    for (std::size_t index = 0; index < kStatusRawValues.size(); ++index) {
        if (kStatusRawValues[index] == rawValue) {
            return Status(static_cast<Value>(index));
        }
    }
    return std::nullopt;
}

std::string_view AudioClockDriftReceipt::Status::rawValue() const {
    return kStatusRawValues[value_];
}

std::optional<AudioClockDriftReceipt::PPMBasis>
AudioClockDriftReceipt::PPMBasis::fromRawValue(std::string_view rawValue) {
    for (std::size_t index = 0; index < kBasisRawValues.size(); ++index) {
        if (kBasisRawValues[index] == rawValue) {
            return PPMBasis(static_cast<Value>(index));
        }
    }
    return std::nullopt;
}

std::string_view AudioClockDriftReceipt::PPMBasis::rawValue() const {
    return kBasisRawValues[value_];
}

AudioClockDriftReceipt
AudioClockDriftReceipt::fromBridgeReceipt(const QMPropertyListValue::Dictionary& bridgeReceipt) {
    AudioClockDriftReceipt receipt;
    for (const auto& [key, value] : bridgeReceipt) {
        const auto number = integerValue(value);
        if (key == "status") {
            if (number == 1) {
                receipt.status = Status::insufficient;
            } else if (number == 2) {
                receipt.status = Status::nominal;
            } else if (number == 3) {
                receipt.status = Status::drift;
            }
            continue;
        }
        std::int64_t* figure = nullptr;
        if (key == "pairedVideoFrames") {
            figure = &receipt.pairedVideoFrames;
        } else if (key == "sampleFrames") {
            figure = &receipt.sampleFrames;
        } else if (key == "expectedSampleFrames") {
            figure = &receipt.expectedSampleFrames;
        } else if (key == "deviationSampleFrames") {
            figure = &receipt.deviationSampleFrames;
        } else if (key == "ppm") {
            figure = &receipt.ppm;
        }
        if (figure != nullptr) {
            *figure = number.value_or(0);
        } else if (number) {
            receipt.observations.emplace(key, *number);
        }
    }
    return receipt;
}

AudioClockDriftReceipt::PPMBasis AudioClockDriftReceipt::ppmBasis() const {
    const auto found = observations.find("ppmBasis");
    if (found == observations.end()) {
        return PPMBasis::unavailable;
    }
    if (found->second == 1) {
        return PPMBasis::span;
    }
    if (found->second == 0) {
        return PPMBasis::legacy;
    }
    return PPMBasis::unavailable;
}

std::optional<std::int64_t> AudioClockDriftReceipt::counterPPM() const {
    const auto found = observations.find("legacyPPM");
    if (found == observations.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::size_t
std::hash<AudioClockDriftReceipt>::operator()(const AudioClockDriftReceipt& receipt) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, static_cast<std::int32_t>(receipt.status.value()));
    settings_field_hashing::combine(seed, receipt.pairedVideoFrames);
    settings_field_hashing::combine(seed, receipt.sampleFrames);
    settings_field_hashing::combine(seed, receipt.expectedSampleFrames);
    settings_field_hashing::combine(seed, receipt.deviationSampleFrames);
    settings_field_hashing::combine(seed, receipt.ppm);
    for (const auto& [key, value] : receipt.observations) {
        settings_field_hashing::combine(seed, key);
        settings_field_hashing::combine(seed, value);
    }
    return seed;
}
