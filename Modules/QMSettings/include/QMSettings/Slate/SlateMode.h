#pragma once
// The style of slate: which slate fields the operator edits and which filename preset applies.
// Stored as its raw value text (saved slate, folder naming formats, per-mode templates).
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

class SlateMode {
public:
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        standard,
        drama,
        arri,
        test,
        custom,
    };

    // The localisation key of the help text that explains the five modes.
    static constexpr std::string_view hintKey = "slate.mode.hint";

    // Implicit so that `SlateMode mode = SlateMode::drama;` reads like the enumeration.
    constexpr SlateMode(Value value) : value_(value) {}

    // The case whose raw value is exactly the text (case-sensitive); none otherwise.
    static std::optional<SlateMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<SlateMode, 5> allCases() { return {standard, drama, arri, test, custom}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    // "slate.mode.standard" and so on.
    std::string_view labelKey() const;
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The label in the current language: labelKey() looked up on every call, so that a language
    // change shows at once.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    // JSON form: the raw value text. Anything else is refused, and is the reader's error.
    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(SlateMode, SlateMode) = default;

private:
    Value value_;
};

template <> struct std::hash<SlateMode> {
    std::size_t operator()(SlateMode mode) const noexcept { return std::hash<std::int32_t>{}(mode.value()); }
};
