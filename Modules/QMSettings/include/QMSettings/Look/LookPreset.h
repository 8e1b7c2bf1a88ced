#pragma once
// A named colour look: a CDL grade (values, processing style, mix amount), a bookmark to a LUT file
// and the LUT's strength. The view model saves one from a source and applies it again later; the
// reference-still sidecar restore builds one from a still's look files; the look-preset
// persistence stores the whole list in user defaults as a JSON array of this form.
// With cdlLift present the triples hold the source's gain/offset/power/lift form (cdlSlope carries
// the gain); without it they are an ASC CDL slope, offset and power. Nothing is clamped or
// validated here: the code that applies a preset does that.
// A plain value: copy it freely; any thread. Create it with designated initialisers; every field
// but name has its default (a fresh identifier, the current time, CDL off, a neutral grade).

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LookPreset {
    QMUUID id = QMUUID::random();
    std::string name{};
    QMDate createdAt = QMDate::now();
    bool cdlEnabled = false;
    std::vector<double> cdlSlope{1.0, 1.0, 1.0};
    std::vector<double> cdlOffset{0.0, 0.0, 0.0};
    std::vector<double> cdlPower{1.0, 1.0, 1.0};
    double cdlSaturation = 1.0;
    std::optional<std::vector<double>> cdlLift{};
    std::optional<double> cdlAmount{};
    std::optional<CDLProcessingStyle> cdlProcessingStyle{};
    // The LUT file's bookmark, as opaque bytes.
    std::optional<std::vector<std::uint8_t>> lutBookmark{};
    double lutStrength = 1.0;

    friend bool operator==(const LookPreset&, const LookPreset&) = default;
};

template <> struct std::hash<LookPreset> { std::size_t operator()(const LookPreset& preset) const noexcept; };
