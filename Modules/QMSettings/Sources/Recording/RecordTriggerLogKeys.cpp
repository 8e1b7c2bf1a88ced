#include <QMSettings/Recording/RecordTriggerLogKeys.h>

namespace {

constexpr std::string_view kEventRawValues[] = {"rec",
                                                "stby",
                                                "recCooldown",
                                                "autoRecordStart",
                                                "autoRecordStop",
                                                "autoStopCancelled",
                                                "outageResumeStart"};
static_assert(std::size(kEventRawValues) == RecordTriggerLogKeys::Event::allCases().size());

constexpr std::string_view kEvidenceEventRawValues[] = {"unconfirmed", "packetDropoutGrace",
                                                        "packetDropoutNoStop", "packetDropoutHandedOver"};
static_assert(std::size(kEvidenceEventRawValues) ==
              RecordTriggerLogKeys::RecordFlagEvidenceEvent::allCases().size());

// Rows by event, columns by trigger mode (recordFlag, hdmiTimecodeRun, hudRec). Written out in full
// so every key can be found by searching for it.
constexpr std::string_view kEventKeys[][3] = {
    {"log.sdi.flag_rec", "log.trigger.tc_run_rec", "log.hudrec.rec"},
    {"log.sdi.flag_stby", "log.trigger.tc_run_stby", "log.hudrec.stby"},
    {"log.sdi.rec_cooldown", "log.trigger.rec_cooldown", "log.hudrec.rec_cooldown"},
    {"log.sdi.auto_record_start", "log.trigger.auto_record_start", "log.hudrec.auto_record_start"},
    {"log.sdi.auto_record_stop", "log.trigger.auto_record_stop", "log.hudrec.auto_record_stop"},
    {"log.sdi.auto_stop_cancelled", "log.trigger.auto_stop_cancelled", "log.hudrec.auto_stop_cancelled"},
    {"log.sdi.outage_resume_start", "log.trigger.outage_resume_start", "log.hudrec.outage_resume_start"},
};
static_assert(std::size(kEventKeys) == RecordTriggerLogKeys::Event::allCases().size());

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

constexpr std::string_view kEvidenceKeys[] = {"log.sdi.flag_unconfirmed", "log.sdi.packet_dropout.grace",
                                              "log.sdi.packet_dropout.no_stop",
                                              "log.sdi.packet_dropout.handover"};
static_assert(std::size(kEvidenceKeys) == RecordTriggerLogKeys::RecordFlagEvidenceEvent::allCases().size());

} // namespace

std::optional<RecordTriggerLogKeys::Event>
RecordTriggerLogKeys::Event::fromRawValue(std::string_view rawValue) {
    for (const Event event : allCases()) {
        if (kEventRawValues[event.value()] == rawValue) {
            return event;
        }
    }
    return std::nullopt;
}

std::string_view RecordTriggerLogKeys::Event::rawValue() const {
    return kEventRawValues[value_];
}

std::optional<RecordTriggerLogKeys::RecordFlagEvidenceEvent>
RecordTriggerLogKeys::RecordFlagEvidenceEvent::fromRawValue(std::string_view rawValue) {
    for (const RecordFlagEvidenceEvent event : allCases()) {
        if (kEvidenceEventRawValues[event.value()] == rawValue) {
            return event;
        }
    }
    return std::nullopt;
}

std::string_view RecordTriggerLogKeys::RecordFlagEvidenceEvent::rawValue() const {
    return kEvidenceEventRawValues[value_];
}

std::string_view RecordTriggerLogKeys::key(AutoRecordTriggerMode mode, Event event) {
    return kEventKeys[event.value()][mode.value()];
}

std::string_view RecordTriggerLogKeys::heldKey(AutoRecordTriggerMode mode,
                                               RecordFlagFollowLatchReason reason) {
    return kHeldKeys[reason.value()][mode.value()];
}

std::string_view RecordTriggerLogKeys::key(RecordFlagEvidenceEvent event) {
    return kEvidenceKeys[event.value()];
}
