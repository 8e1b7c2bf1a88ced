#pragma once
// A lens focus distance in the camera's own unit, as the camera metadata reports it, with the text
// that shot reports show for it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMLensFocusDistance {
public:
    struct UnitCases {
        enum Value : std::int32_t {
            // raw counts thousandths of an inch.
            inch,
            // raw counts millimetres.
            meter,
        };
    };

    // The unit of `raw`, stored as its raw value (the case name); metadataCode is the camera
    // metadata's code for it.
    class Unit : public QMRawValueEnum<Unit, UnitCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        struct Row {
            Value value;
            std::string_view rawValue;
            std::int64_t metadataCode;
        };
        static constexpr Row rawValues[] = {{inch, "inch", 0}, {meter, "meter", 1}};
    };

    // The raw value that means infinity, in either unit.
    static constexpr std::int64_t infiniteRaw = -1;
    // The largest raw value the camera metadata can carry.
    static constexpr std::int64_t maximumMetadataRaw = 2147483647;

    constexpr QMLensFocusDistance(Unit unitValue, std::int64_t rawValue) : unit(unitValue), raw(rawValue) {}

    // From the camera metadata's unit code (a Unit's metadataCode) and raw value. None for any other unit
    // code, and for a raw value that is neither infiniteRaw nor within 1...maximumMetadataRaw.
    static std::optional<QMLensFocusDistance> fromMetadata(std::int64_t unitCode, std::int64_t raw);

    // "∞" for infiniteRaw; "1.23 m" (nearest centimetre) in meters; 5'1.5" (nearest tenth of an
    // inch, the tenth left out when it is 0) in inches.
    std::string reportText() const;

    Unit unit;
    std::int64_t raw;

    friend constexpr bool operator==(const QMLensFocusDistance&, const QMLensFocusDistance&) = default;
};

static_assert(QMLensFocusDistance::Unit::hasDistinctRows());

template <> struct std::hash<QMLensFocusDistance> {
    std::size_t operator()(const QMLensFocusDistance& distance) const noexcept;
};
