#pragma once
// A lens focus distance in the camera's own unit, as the camera metadata reports it, with the text
// that shot reports show for it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMLensFocusDistance {
public:
    // The unit of `raw`, stored as its raw value (the case name).
    class Unit {
    public:
        enum Value : std::int32_t {
            // raw counts thousandths of an inch.
            inch,
            // raw counts millimetres.
            meter,
        };

        constexpr Unit(Value value) : value_(value) {}

        static constexpr std::array<Unit, 2> allCases() { return {inch, meter}; }
        static std::optional<Unit> fromRawValue(std::string_view rawValue);

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;

        friend constexpr bool operator==(Unit, Unit) = default;

    private:
        Value value_;
    };

    // The raw value that means infinity, in either unit.
    static constexpr std::int64_t infiniteRaw = -1;
    // The largest raw value the camera metadata can carry.
    static constexpr std::int64_t maximumMetadataRaw = 2147483647;

    constexpr QMLensFocusDistance(Unit unitValue, std::int64_t rawValue) : unit(unitValue), raw(rawValue) {}

    // From the camera metadata's unit code (0 inch, 1 meter) and raw value. None for any other unit
    // code, and for a raw value that is neither infiniteRaw nor within 1...maximumMetadataRaw.
    static std::optional<QMLensFocusDistance> fromMetadata(std::int64_t unitCode, std::int64_t raw);

    // "∞" for infiniteRaw; "1.23 m" (nearest centimetre) in meters; 5'1.5" (nearest tenth of an
    // inch, the tenth left out when it is 0) in inches.
    std::string reportText() const;

    Unit unit;
    std::int64_t raw;

    friend constexpr bool operator==(const QMLensFocusDistance&, const QMLensFocusDistance&) = default;
};

template <> struct std::hash<QMLensFocusDistance::Unit> {
    std::size_t operator()(QMLensFocusDistance::Unit unit) const noexcept {
        return std::hash<std::int32_t>{}(unit.value());
    }
};

template <> struct std::hash<QMLensFocusDistance> {
    std::size_t operator()(const QMLensFocusDistance& distance) const noexcept;
};
