#pragma once
// The result of landing a stored auto-record trigger text: the mode the source will use and, when
// the stored value could not be used as it stood, why. The caller warns once with the reason's
// log key and explains the change in the source settings with its notice key.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class AutoRecordTriggerModeLanding {
public:
    class Reason {
    public:
        // Declaration order is the order of allCases().
        enum Value : std::int32_t {
            unreadable,
            notOpenedOnBackend,
        };

        constexpr Reason(Value value) : value_(value) {}

        static std::optional<Reason> fromRawValue(std::string_view rawValue);
        static constexpr std::array<Reason, 2> allCases() { return {unreadable, notOpenedOnBackend}; }

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;
        // Localisation keys: the note in the source settings, and the activity-log warning whose
        // first "%@" is the source's name.
        std::string_view noticeKey() const;
        std::string_view logKey() const;

        friend constexpr bool operator==(Reason, Reason) = default;

    private:
        Value value_;
    };

    constexpr AutoRecordTriggerModeLanding(AutoRecordTriggerMode mode, std::optional<Reason> reason)
        : mode_(mode), reason_(reason) {}

    constexpr AutoRecordTriggerMode mode() const { return mode_; }
    constexpr std::optional<Reason> reason() const { return reason_; }
    // True exactly when a reason is present.
    constexpr bool demoted() const { return reason_.has_value(); }

    friend constexpr bool operator==(const AutoRecordTriggerModeLanding&,
                                     const AutoRecordTriggerModeLanding&) = default;

private:
    AutoRecordTriggerMode mode_;
    std::optional<Reason> reason_;
};

template <> struct std::hash<AutoRecordTriggerModeLanding::Reason> {
    std::size_t operator()(AutoRecordTriggerModeLanding::Reason reason) const noexcept {
        return std::hash<std::int32_t>{}(reason.value());
    }
};
