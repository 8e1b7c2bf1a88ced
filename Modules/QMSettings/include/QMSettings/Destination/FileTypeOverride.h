#pragma once
// The container a destination may force instead of the one its preset and growing-file mode imply.
// A destination keeps it at auto at all times; the choice survives for stored settings and the
// editor's list. No JSON coding of its own: the saved destination keeps the raw value text.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class FileTypeOverride {
public:
    // Declaration order is the order of allCases(). "auto" is a keyword, hence the underscore.
    enum Value : std::int32_t {
        auto_,
        mov,
        mp4,
        m4v,
        mxf,
    };

    static constexpr std::string_view autoLabelKey = "dest.filetype.auto";

    constexpr FileTypeOverride(Value value) : value_(value) {}

    // "auto", "mov", "mp4", "m4v", "mxf", case-sensitive; anything else gives none.
    static std::optional<FileTypeOverride> fromRawValue(std::string_view rawValue);

    static constexpr std::array<FileTypeOverride, 5> allCases() { return {auto_, mov, mp4, m4v, mxf}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // auto: the text of "dest.filetype.auto", looked up on every call; the others: a full stop and
    // the raw value (".mov").
    std::string displayLabel(const LocalizationLookup& localize) const;

    friend constexpr bool operator==(FileTypeOverride, FileTypeOverride) = default;

private:
    Value value_;
};

template <> struct std::hash<FileTypeOverride> {
    std::size_t operator()(FileTypeOverride type) const noexcept {
        return std::hash<std::string_view>{}(type.rawValue());
    }
};
