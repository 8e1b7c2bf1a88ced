#include <QMSettings/Recording/RecordTriggerLogKeys.h>
#include <cstddef>
#include <iterator>
#include <tuple>

namespace {

static_assert(std::tuple_size_v<decltype(RecordTriggerLogKeys::Event::Row::keyByMode)> ==
              AutoRecordTriggerMode::allCases().size());

// Rows by latch reason in declaration order, columns by trigger mode.
constexpr std::string_view kHeldKeys[][3] = {
    {"log.sdi.rec_held.app_stop", "log.trigger.rec_held.app_stop", "log.hudrec.rec_held.app_stop"},
    {"log.sdi.rec_held.terminal_error", "log.trigger.rec_held.terminal_error",
     "log.hudrec.rec_held.terminal_error"},
    {"log.sdi.rec_held.signal_loss", "log.trigger.rec_held.signal_loss", "log.hudrec.rec_held.signal_loss"},
    {"log.sdi.rec_held.trigger_change", "log.trigger.rec_held.trigger_change",
     "log.hudrec.rec_held.trigger_change"},
    {"log.sdi.rec_held.follow_enabled", "log.trigger.rec_held.follow_enabled",
     "log.hudrec.rec_held.follow_enabled"},
};
static_assert(std::size(kHeldKeys) == RecordFlagFollowLatchReason::allCases().size());

} // namespace

std::string_view RecordTriggerLogKeys::key(AutoRecordTriggerMode mode, Event event) {
    return event.row().keyByMode[static_cast<std::size_t>(mode.value())];
}

std::string_view RecordTriggerLogKeys::heldKey(AutoRecordTriggerMode mode,
                                               RecordFlagFollowLatchReason reason) {
    return kHeldKeys[reason.value()][mode.value()];
}
