#pragma once
// The size a destination records at: the source's own size (auto) or a downconversion to 2160,
// 1080 or 720 lines. Coded in JSON as its raw value text alone; id is the raw value; the display
// names are plain texts, not localisation keys.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class RecordResolution {
public:
    // Declaration order is the order of allCases() and of the destination editor's list. "auto" is
    // a keyword, hence the underscore.
    enum Value : std::int32_t {
        auto_,
        uhd2160p,
        hd1080p,
        hd720p,
    };

    constexpr RecordResolution(Value value) : value_(value) {}

    // "auto", "uhd2160p", "hd1080p", "hd720p", case-sensitive; anything else gives none.
    static std::optional<RecordResolution> fromRawValue(std::string_view rawValue);
    // How stored forms that keep the choice as text read it: a missing or unknown text is auto.
    static RecordResolution normalizingPersisted(std::optional<std::string_view> rawValue);

    static constexpr std::array<RecordResolution, 4> allCases() { return {auto_, uhd2160p, hd1080p, hd720p}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // "Auto", "2160p", "1080p", "720p".
    std::string_view displayName() const;
    // 2160, 1080, 720; none for auto.
    std::optional<std::int64_t> targetHeight() const;

    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(RecordResolution, RecordResolution) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordResolution> {
    std::size_t operator()(RecordResolution resolution) const noexcept {
        return std::hash<std::string_view>{}(resolution.rawValue());
    }
};
