#pragma once
// Which localisation key each record-trigger event is logged with, per trigger mode, so that every
// caller logs the same event with the same words. Every key's text takes the source's name as its
// first "%@"; the caller formats it and appends the result to the activity log.
// Pure functions; any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/RecordFlagFollow.h>
#include <array>
#include <cstdint>
#include <string_view>

struct RecordTriggerLogKeys {
    struct EventCases {
        // Declaration order is the order of allCases().
        enum Value : std::int32_t {
            rec,               // the camera's record state was seen as REC
            stby,              // ... as STBY
            recCooldown,       // REC seen just after an application stop; restart held off
            autoRecordStart,   // a recording started because the camera started
            autoRecordStop,    // a recording stopped because the camera stopped
            autoStopCancelled, // the camera returned to REC within the stop delay
            outageResumeStart, // a new take started as the signal came back with the camera rolling
        };
    };

    // A record-trigger event. Raw values are the case names; each event has one key per trigger
    // mode, in AutoRecordTriggerMode's declaration order (recordFlag, hdmiTimecodeRun, hudRec),
    // written out in full so every key can be found by searching for it.
    class Event : public QMRawValueEnum<Event, EventCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        struct Row {
            Value value;
            std::string_view rawValue;
            std::array<std::string_view, 3> keyByMode;
        };
        static constexpr Row rawValues[] = {
            {rec, "rec", {"log.sdi.flag_rec", "log.trigger.tc_run_rec", "log.hudrec.rec"}},
            {stby, "stby", {"log.sdi.flag_stby", "log.trigger.tc_run_stby", "log.hudrec.stby"}},
            {recCooldown,
             "recCooldown",
             {"log.sdi.rec_cooldown", "log.trigger.rec_cooldown", "log.hudrec.rec_cooldown"}},
            {autoRecordStart,
             "autoRecordStart",
             {"log.sdi.auto_record_start", "log.trigger.auto_record_start", "log.hudrec.auto_record_start"}},
            {autoRecordStop,
             "autoRecordStop",
             {"log.sdi.auto_record_stop", "log.trigger.auto_record_stop", "log.hudrec.auto_record_stop"}},
            {autoStopCancelled,
             "autoStopCancelled",
             {"log.sdi.auto_stop_cancelled", "log.trigger.auto_stop_cancelled",
              "log.hudrec.auto_stop_cancelled"}},
            {outageResumeStart,
             "outageResumeStart",
             {"log.sdi.outage_resume_start", "log.trigger.outage_resume_start",
              "log.hudrec.outage_resume_start"}},
        };
    };

    struct RecordFlagEvidenceEventCases {
        // Declaration order is the order of allCases().
        enum Value : std::int32_t {
            unconfirmed,
            packetDropoutGrace,
            packetDropoutNoStop,
            packetDropoutHandedOver,
        };
    };

    // A record-flag evidence event. Raw values are the case names. Evidence events exist only for
    // the record flag, so their keys carry its prefix.
    class RecordFlagEvidenceEvent
        : public QMRawValueEnum<RecordFlagEvidenceEvent, RecordFlagEvidenceEventCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        struct Row {
            Value value;
            std::string_view rawValue;
            std::string_view key;
        };
        static constexpr Row rawValues[] = {
            {unconfirmed, "unconfirmed", "log.sdi.flag_unconfirmed"},
            {packetDropoutGrace, "packetDropoutGrace", "log.sdi.packet_dropout.grace"},
            {packetDropoutNoStop, "packetDropoutNoStop", "log.sdi.packet_dropout.no_stop"},
            {packetDropoutHandedOver, "packetDropoutHandedOver", "log.sdi.packet_dropout.handover"},
        };
    };

    // The mode's prefix ("log.sdi", "log.trigger", "log.hudrec") and the event's suffix; only rec and
    // stby carry the "flag_" and "tc_run_" parts ("log.sdi.flag_rec", "log.trigger.tc_run_stby").
    static std::string_view key(AutoRecordTriggerMode mode, Event event);
    // A REC seen while camera-follow is held: the mode's prefix, ".rec_held." and the reason in
    // lower snake case ("log.hudrec.rec_held.follow_enabled").
    static std::string_view heldKey(AutoRecordTriggerMode mode, RecordFlagFollowLatchReason reason);
    // The text of packetDropoutGrace takes a second "%@": the grace as
    // AutoRecordStopDelayPolicy::secondsText writes it.
    static std::string_view key(RecordFlagEvidenceEvent event) { return event.row().key; }

    RecordTriggerLogKeys() = delete;
};

static_assert(RecordTriggerLogKeys::Event::hasDistinctRows());
static_assert(RecordTriggerLogKeys::RecordFlagEvidenceEvent::hasDistinctRows());
