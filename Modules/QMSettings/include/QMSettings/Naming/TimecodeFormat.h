#pragma once
// How a timecode token prints in a clip name. Stored by its raw value in saved naming tokens;
// crosses the rules core's naming interface as its format code.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct TimecodeFormatCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        hhmmss,
        hhmmssff,
        hhmmssColon,
        hhmmssffColon,
    };
};

class TimecodeFormat : public QMRawValueEnum<TimecodeFormat, TimecodeFormatCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{hhmmss, "HHMMSS"},
                                                          {hhmmssff, "HHMMSSFF"},
                                                          {hhmmssColon, "HH:MM:SS"},
                                                          {hhmmssffColon, "HH:MM:SS:FF"}};

    // The case of a rules-core format code: 0 to 3 in the order of allCases(); none otherwise.
    static std::optional<TimecodeFormat> fromRulesCoreCode(std::int64_t code);

    std::string_view id() const { return rawValue(); }
    // The same text as the raw value.
    std::string_view displayLabel() const { return rawValue(); }
    // The format code of the rules core: the case's position in allCases(), 0 to 3.
    constexpr std::uint32_t rulesCoreCode() const { return static_cast<std::uint32_t>(value()); }
};
static_assert(TimecodeFormat::hasDistinctRows());
