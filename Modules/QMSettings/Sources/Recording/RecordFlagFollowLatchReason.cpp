#include <QMSettings/Recording/RecordFlagFollowLatchReason.h>

namespace {

struct LatchReasonRow {
    RecordFlagFollowLatchReason::Value value;
    std::string_view rawValue;
    std::int32_t precedence;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr LatchReasonRow kRows[] = {
    {RecordFlagFollowLatchReason::appStop, "appStop", 5},
    {RecordFlagFollowLatchReason::terminalError, "terminalError", 4},
    {RecordFlagFollowLatchReason::signalLoss, "signalLoss", 2},
    {RecordFlagFollowLatchReason::triggerChange, "triggerChange", 3},
    {RecordFlagFollowLatchReason::followEnabled, "followEnabled", 1},
};

static_assert(std::size(kRows) == RecordFlagFollowLatchReason::allCases().size());

const LatchReasonRow& rowOf(RecordFlagFollowLatchReason reason) {
    return kRows[reason.value()];
}

} // namespace

std::optional<RecordFlagFollowLatchReason>
RecordFlagFollowLatchReason::fromRawValue(std::string_view rawValue) {
    for (const LatchReasonRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return RecordFlagFollowLatchReason(row.value);
        }
    }
    return std::nullopt;
}

std::string_view RecordFlagFollowLatchReason::rawValue() const {
    return rowOf(*this).rawValue;
}

std::int32_t RecordFlagFollowLatchReason::precedence() const {
    return rowOf(*this).precedence;
}
