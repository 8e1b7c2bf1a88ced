#pragma once
// Which sources applying the slate reaches. Held by the slate; no stored form of its own.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SlateApplyMode {
public:
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        all,
        selected,
        current,
    };

    // Implicit so that `SlateApplyMode mode = SlateApplyMode::selected;` reads like the enumeration.
    constexpr SlateApplyMode(Value value) : value_(value) {}

    // The case whose raw value is exactly the text (case-sensitive); none otherwise.
    static std::optional<SlateApplyMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<SlateApplyMode, 3> allCases() { return {all, selected, current}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    // "source.slate.apply.all" and so on.
    std::string_view labelKey() const;
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The label in the current language: labelKey() looked up on every call, so that a language
    // change shows at once.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    friend constexpr bool operator==(SlateApplyMode, SlateApplyMode) = default;

private:
    Value value_;
};

template <> struct std::hash<SlateApplyMode> {
    std::size_t operator()(SlateApplyMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
