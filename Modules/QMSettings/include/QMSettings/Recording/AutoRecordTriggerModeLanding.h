#pragma once
// The result of landing a stored auto-record trigger text: the mode the source will use and, when
// the stored value could not be used as it stood, why. The caller warns once with the reason's
// log key and explains the change in the source settings with its notice key.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <cstdint>
#include <optional>
#include <string_view>

class AutoRecordTriggerModeLanding {
public:
    struct ReasonCases {
        // Declaration order is the order of allCases().
        enum Value : std::int32_t {
            unreadable,
            notOpenedOnBackend,
        };
    };

    class Reason : public QMRawValueEnum<Reason, ReasonCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;

        // Localisation keys: the note in the source settings, and the activity-log warning whose
        // first "%@" is the source's name.
        struct Row {
            Value value;
            std::string_view rawValue;
            std::string_view noticeKey;
            std::string_view logKey;
        };
        static constexpr Row rawValues[] = {
            {unreadable, "unreadable", "source.trigger.demoted_notice", "log.hudrec.trigger_demoted"},
            {notOpenedOnBackend, "notOpenedOnBackend", "source.trigger.demoted_notice.backend",
             "log.hudrec.trigger_demoted.backend"},
        };

        std::string_view noticeKey() const { return row().noticeKey; }
        std::string_view logKey() const { return row().logKey; }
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

static_assert(AutoRecordTriggerModeLanding::Reason::hasDistinctRows());
