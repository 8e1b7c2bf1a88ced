#pragma once
// Which localisation key each record-trigger event is logged with, per trigger mode, so that every
// caller logs the same event with the same words. Every key's text takes the source's name as its
// first "%@"; the caller formats it and appends the result to the activity log.
// Pure functions; any thread.

#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/RecordFlagFollow.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

struct RecordTriggerLogKeys {
    // A record-trigger event. Raw values are the case names.
    class Event {
    public:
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

        constexpr Event(Value value) : value_(value) {}

        static std::optional<Event> fromRawValue(std::string_view rawValue);
        static constexpr std::array<Event, 7> allCases() {
            return {rec,
                    stby,
                    recCooldown,
                    autoRecordStart,
                    autoRecordStop,
                    autoStopCancelled,
                    outageResumeStart};
        }

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;

        friend constexpr bool operator==(Event, Event) = default;

    private:
        Value value_;
    };

    // A record-flag evidence event. Raw values are the case names.
    class RecordFlagEvidenceEvent {
    public:
        // Declaration order is the order of allCases().
        enum Value : std::int32_t {
            unconfirmed,
            packetDropoutGrace,
            packetDropoutNoStop,
            packetDropoutHandedOver,
        };

        constexpr RecordFlagEvidenceEvent(Value value) : value_(value) {}

        static std::optional<RecordFlagEvidenceEvent> fromRawValue(std::string_view rawValue);
        static constexpr std::array<RecordFlagEvidenceEvent, 4> allCases() {
            return {unconfirmed, packetDropoutGrace, packetDropoutNoStop, packetDropoutHandedOver};
        }

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;

        friend constexpr bool operator==(RecordFlagEvidenceEvent, RecordFlagEvidenceEvent) = default;

    private:
        Value value_;
    };

    // The mode's prefix ("log.sdi", "log.trigger", "log.hudrec") and the event's suffix; only rec and
    // stby carry the "flag_" and "tc_run_" parts ("log.sdi.flag_rec", "log.trigger.tc_run_stby").
    static std::string_view key(AutoRecordTriggerMode mode, Event event);
    // A REC seen while camera-follow is held: the mode's prefix, ".rec_held." and the reason in
    // lower snake case ("log.hudrec.rec_held.follow_enabled").
    static std::string_view heldKey(AutoRecordTriggerMode mode, RecordFlagFollowLatchReason reason);
    // Evidence events exist only for the record flag, so their keys carry its prefix. The text of
    // packetDropoutGrace takes a second "%@": the grace as AutoRecordStopDelayPolicy::secondsText
    // writes it.
    static std::string_view key(RecordFlagEvidenceEvent event);

    RecordTriggerLogKeys() = delete;
};

template <> struct std::hash<RecordTriggerLogKeys::Event> {
    std::size_t operator()(RecordTriggerLogKeys::Event event) const noexcept {
        return std::hash<std::int32_t>{}(event.value());
    }
};

template <> struct std::hash<RecordTriggerLogKeys::RecordFlagEvidenceEvent> {
    std::size_t operator()(RecordTriggerLogKeys::RecordFlagEvidenceEvent event) const noexcept {
        return std::hash<std::int32_t>{}(event.value());
    }
};
