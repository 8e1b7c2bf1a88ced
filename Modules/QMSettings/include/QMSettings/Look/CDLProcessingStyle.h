#pragma once
// How an ASC CDL is computed: the legacy formula, the ASC forward transform, or the ASC transform
// without clamping. Coded as its integer raw value (0, 1, 2); reading any other number fails with a
// corrupted-data error. The raw values are those of the colour module's CDLStyle, into which callers
// convert the stored style. A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class CDLProcessingStyle {
public:
    // Declaration order is the order of allCases(); the raw values are the positions.
    enum Value : std::int32_t {
        legacy = 0,
        ascFwd = 1,
        ascNoClamp = 2,
    };

    constexpr CDLProcessingStyle(Value value) : value_(value) {}

    // Only 0 to 2.
    static constexpr std::optional<CDLProcessingStyle> fromRawValue(std::int64_t rawValue) {
        if (rawValue < legacy || rawValue > ascNoClamp) {
            return std::nullopt;
        }
        return CDLProcessingStyle(static_cast<Value>(rawValue));
    }

    static constexpr std::array<CDLProcessingStyle, 3> allCases() { return {legacy, ascFwd, ascNoClamp}; }

    constexpr Value value() const { return value_; }
    constexpr std::int32_t rawValue() const { return value_; }

    friend constexpr bool operator==(CDLProcessingStyle, CDLProcessingStyle) = default;

private:
    Value value_;
};

template <> struct std::hash<CDLProcessingStyle> {
    std::size_t operator()(CDLProcessingStyle style) const noexcept {
        return std::hash<std::int32_t>{}(style.rawValue());
    }
};
