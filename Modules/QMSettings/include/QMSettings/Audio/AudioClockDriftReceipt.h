#pragma once
// The latest measurement of a source's audio clock against its video clock, as the engine reports
// it. The engine decides the status and computes the figures; this value only carries them. A live
// value, never saved. A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct AudioClockDriftReceipt {
    class Status {
    public:
        enum Value : std::int32_t { unknown, insufficient, nominal, drift };

        constexpr Status(Value value) : value_(value) {}
        // Exactly "unknown", "insufficient", "nominal" or "drift".
        static std::optional<Status> fromRawValue(std::string_view rawValue);
        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;
        friend constexpr bool operator==(Status, Status) = default;

    private:
        Value value_;
    };

    // Which measurement ppm came from.
    class PPMBasis {
    public:
        enum Value : std::int32_t { unavailable, legacy, span };

        constexpr PPMBasis(Value value) : value_(value) {}
        // Exactly "unavailable", "legacy" or "span".
        static std::optional<PPMBasis> fromRawValue(std::string_view rawValue);
        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;
        friend constexpr bool operator==(PPMBasis, PPMBasis) = default;

    private:
        Value value_;
    };

    Status status = Status::unknown;
    std::int64_t pairedVideoFrames = 0;
    std::int64_t sampleFrames = 0;
    std::int64_t expectedSampleFrames = 0;
    // Received minus expected.
    std::int64_t deviationSampleFrames = 0;
    // Parts per million of the expected count.
    std::int64_t ppm = 0;
    // Every further figure the engine reported, by key.
    std::map<std::string, std::int64_t> observations;

    // Status unknown, every figure 0, no observations.
    static AudioClockDriftReceipt unknown() { return {}; }
    // The same with status insufficient: what a source starts with.
    static AudioClockDriftReceipt insufficient() {
        AudioClockDriftReceipt receipt;
        receipt.status = Status::insufficient;
        return receipt;
    }

    // From the engine's dictionary of numbers: "status" 1, 2, 3 give insufficient, nominal, drift
    // and anything else (0 included) unknown; the five figures default to 0; every other key is
    // kept in observations. A number's integer value is taken (a fraction is truncated toward zero,
    // out-of-range values saturate); a value that is not a number counts as absent.
    static AudioClockDriftReceipt fromBridgeReceipt(const QMPropertyListValue::Dictionary& bridgeReceipt);

    // span for the observation "ppmBasis" 1, legacy for 0, unavailable otherwise.
    PPMBasis ppmBasis() const;
    // The counter-based figure, the observation "legacyPPM", when present.
    std::optional<std::int64_t> counterPPM() const;

    friend bool operator==(const AudioClockDriftReceipt&, const AudioClockDriftReceipt&) = default;
};

template <> struct std::hash<AudioClockDriftReceipt> {
    std::size_t operator()(const AudioClockDriftReceipt& receipt) const noexcept;
};
