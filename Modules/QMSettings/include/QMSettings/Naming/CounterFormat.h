#pragma once
// The digits of a take or counter number in a clip name and on the slate. Stored by its raw value
// (the slate's counter width and the counter formats of saved naming tokens); crosses the rules
// core's naming interface as its format code.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct CounterFormatCases {
    // Declaration order is the order of allCases(). `auto_` is the case "auto" (a C++ keyword).
    enum Value : std::int32_t {
        auto_,
        d1,
        d2,
        d3,
        d4,
        d5,
        alpha,
    };
};

class CounterFormat : public QMRawValueEnum<CounterFormat, CounterFormatCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {auto_, "auto"}, {d1, "1"}, {d2, "01"}, {d3, "001"}, {d4, "0001"}, {d5, "00001"}, {alpha, "A"}};

    // The case of a rules-core format code: 0 auto, 1 to 5 d1 to d5, 6 alpha; none otherwise.
    static std::optional<CounterFormat> fromRulesCoreCode(std::int64_t code);

    std::string_view id() const { return rawValue(); }
    // "Auto" for auto, the raw value for the others.
    std::string_view displayLabel() const;
    // The format code of the rules core: the case's position in allCases(), 0 to 6.
    constexpr std::uint32_t rulesCoreCode() const { return static_cast<std::uint32_t>(value()); }

    // 0 for auto and alpha, 1 to 5 for d1 to d5.
    constexpr int width() const {
        switch (value()) {
        case d1:
            return 1;
        case d2:
            return 2;
        case d3:
            return 3;
        case d4:
            return 4;
        case d5:
            return 5;
        case auto_:
        case alpha:
            break;
        }
        return 0;
    }
};
static_assert(CounterFormat::hasDistinctRows());
