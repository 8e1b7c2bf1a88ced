#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>

namespace {

struct ReasonRow {
    AutoRecordTriggerModeLanding::Reason::Value value;
    std::string_view rawValue;
    std::string_view noticeKey;
    std::string_view logKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr ReasonRow kRows[] = {
    {AutoRecordTriggerModeLanding::Reason::unreadable, "unreadable", "source.trigger.demoted_notice",
     "log.hudrec.trigger_demoted"},
    {AutoRecordTriggerModeLanding::Reason::notOpenedOnBackend, "notOpenedOnBackend",
     "source.trigger.demoted_notice.backend", "log.hudrec.trigger_demoted.backend"},
};

static_assert(std::size(kRows) == AutoRecordTriggerModeLanding::Reason::allCases().size());

const ReasonRow& rowOf(AutoRecordTriggerModeLanding::Reason reason) {
    return kRows[reason.value()];
}

} // namespace

std::optional<AutoRecordTriggerModeLanding::Reason>
AutoRecordTriggerModeLanding::Reason::fromRawValue(std::string_view rawValue) {
    for (const ReasonRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return Reason(row.value);
        }
    }
    return std::nullopt;
}

std::string_view AutoRecordTriggerModeLanding::Reason::rawValue() const {
    return rowOf(*this).rawValue;
}

std::string_view AutoRecordTriggerModeLanding::Reason::noticeKey() const {
    return rowOf(*this).noticeKey;
}

std::string_view AutoRecordTriggerModeLanding::Reason::logKey() const {
    return rowOf(*this).logKey;
}
