#pragma once
// How the colour of a source's incoming signal is read. Coded in JSON as its raw value, which is
// also its identity; the declaration order is the picker order and equals the engine code.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SignalInterpretation {
public:
    // Declaration order is the order of allCases() and the engine value. The automatic case is
    // spelled auto_ because auto is a keyword; its raw value is "auto".
    enum Value : std::int32_t {
        auto_ = 0,
        rec709SDR = 1,
        rec2020HLG = 2,
        rec2020PQ = 3,
        rec601_525SDR = 4,
        rec601_625SDR = 5,
    };

    enum class DecodeError { notAText, unknownRawValue };

    // Resolves a localisation key to the text of the current interface language.
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    // The localisation key of auto_'s label; the other labels are fixed English.
    static constexpr std::string_view autoLabelKey = "signal.interpretation.auto";

    constexpr SignalInterpretation(Value value) : value_(value) {}

    // Exactly the raw values, case-sensitive; labels such as "Rec.709 SDR" are none.
    static std::optional<SignalInterpretation> fromRawValue(std::string_view rawValue);

    static constexpr std::array<SignalInterpretation, 6> allCases() {
        return {auto_, rec709SDR, rec2020HLG, rec2020PQ, rec601_525SDR, rec601_625SDR};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string displayLabel(const LocalizationLookup& localize) const;

    // The integer the engine bridge takes for this interpretation (0 to 5).
    constexpr std::int32_t engineValue() const { return value_; }
    // What to assume when automatic detection has nothing to go on: rec709SDR for auto_, else self.
    constexpr SignalInterpretation automaticFallbackValue() const {
        return value_ == auto_ ? SignalInterpretation(rec709SDR) : *this;
    }

    friend constexpr bool operator==(SignalInterpretation, SignalInterpretation) = default;

private:
    Value value_;
};

template <> struct std::hash<SignalInterpretation> {
    std::size_t operator()(SignalInterpretation interpretation) const noexcept {
        return std::hash<std::int32_t>{}(interpretation.value());
    }
};
