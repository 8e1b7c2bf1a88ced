#pragma once
// Whether a destination's file names follow the slate mode's token sequence or one fixed sequence.
// Coded in JSON as its raw value text.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct DestinationFilenameRuleCases {
    enum Value : std::int32_t {
        slateMode,
        fixed,
    };
};

class DestinationFilenameRule : public QMRawValueEnum<DestinationFilenameRule, DestinationFilenameRuleCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{slateMode, "slateMode"}, {fixed, "fixed"}};

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(DestinationFilenameRule::hasDistinctRows());
