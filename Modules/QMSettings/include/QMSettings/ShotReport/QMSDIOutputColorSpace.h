#pragma once
// The colour space a camera puts on its SDI output, as its camera metadata reports it, for shot
// reports. Stored as its raw value (the case name); shown in reports by its report text.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMSDIOutputColorSpace {
public:
    enum Value : std::int32_t {
        rec709,
        logCWideGamut,
        rec2020,
    };

    constexpr QMSDIOutputColorSpace(Value value) : value_(value) {}

    static constexpr std::array<QMSDIOutputColorSpace, 3> allCases() {
        return {rec709, logCWideGamut, rec2020};
    }

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<QMSDIOutputColorSpace> fromRawValue(std::string_view rawValue);
    // The camera metadata's code: 0 rec709, 2 logCWideGamut, 0x32303230 ("2020" in ASCII) rec2020;
    // none for any other code.
    static std::optional<QMSDIOutputColorSpace> fromArriCode(std::uint32_t code);

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::uint32_t arriCode() const;
    // "Rec.709", "LogC Wide Gamut", "Rec.2020".
    std::string_view reportText() const;

    friend constexpr bool operator==(QMSDIOutputColorSpace, QMSDIOutputColorSpace) = default;

private:
    Value value_;
};

template <> struct std::hash<QMSDIOutputColorSpace> {
    std::size_t operator()(QMSDIOutputColorSpace space) const noexcept {
        return std::hash<std::int32_t>{}(space.value());
    }
};
