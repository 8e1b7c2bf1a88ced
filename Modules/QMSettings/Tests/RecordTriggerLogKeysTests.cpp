#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>
#include <QMSettings/Recording/CameraRecordTransportReceipt.h>
#include <QMSettings/Recording/RecordFlagOutageResume.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <QMSettings/Recording/RecordTriggerEnglishTexts.h>
#include <QMSettings/Recording/RecordTriggerLogKeys.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Event = RecordTriggerLogKeys::Event;
using EvidenceEvent = RecordTriggerLogKeys::RecordFlagEvidenceEvent;
using Mode = AutoRecordTriggerMode;
using Reason = RecordFlagFollowLatchReason;

std::size_t placeholderCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("%@"); at != std::string_view::npos; at = text.find("%@", at + 2)) {
        ++count;
    }
    return count;
}

// Every key the record-trigger values hand out.
std::vector<std::string> everyNamedKey() {
    std::vector<std::string> keys;
    for (const Mode mode : Mode::allCases()) {
        keys.emplace_back(mode.displayLabelKey());
        keys.emplace_back(mode.descriptionKey());
        for (const Event event : Event::allCases()) {
            keys.emplace_back(RecordTriggerLogKeys::key(mode, event));
        }
        for (const Reason reason : Reason::allCases()) {
            keys.emplace_back(RecordTriggerLogKeys::heldKey(mode, reason));
        }
    }
    for (const EvidenceEvent event : EvidenceEvent::allCases()) {
        keys.emplace_back(RecordTriggerLogKeys::key(event));
    }
    for (const AutoRecordTriggerModeLanding::Reason reason :
         AutoRecordTriggerModeLanding::Reason::allCases()) {
        keys.emplace_back(reason.noticeKey());
        keys.emplace_back(reason.logKey());
    }
    for (const RecordFlagPreset preset : RecordFlagPreset::allCases()) {
        keys.emplace_back(preset.displayLabelKey());
        keys.emplace_back(preset.descriptionKey());
        keys.emplace_back(preset.mechanismNoteKey());
    }
    keys.emplace_back(RecordFlagCustomMaskLanding::demotionLogKey);
    for (const RecordFlagPacketDropoutPolicy policy : RecordFlagPacketDropoutPolicy::allCases()) {
        keys.emplace_back(policy.displayLabelKey());
        keys.emplace_back(policy.descriptionKey());
    }
    for (const RecordFlagOutageResumePolicy policy : RecordFlagOutageResumePolicy::allCases()) {
        keys.emplace_back(policy.displayLabelKey());
        keys.emplace_back(policy.descriptionKey());
    }
    using Receipt = CameraRecordTransportReceipt;
    for (const Receipt::Camera camera : Receipt::Camera::allCases()) {
        for (const Receipt::PacketRoute route : Receipt::PacketRoute::allCases()) {
            for (const bool userBits : {false, true}) {
                for (const bool signal : {false, true}) {
                    for (const Mode mode : Mode::allCases()) {
                        for (const RecordFlagPreset preset : RecordFlagPreset::allCases()) {
                            keys.push_back(Receipt{route, userBits}.statusKey(camera, signal, mode, preset));
                        }
                    }
                }
            }
        }
    }
    return keys;
}

} // namespace

TEST(RecordTriggerLogKeys, EventRawValuesAreTheCaseNames) {
    const std::string_view events[] = {"rec",
                                       "stby",
                                       "recCooldown",
                                       "autoRecordStart",
                                       "autoRecordStop",
                                       "autoStopCancelled",
                                       "outageResumeStart"};
    const auto allEvents = Event::allCases();
    ASSERT_EQ(allEvents.size(), std::size(events));
    for (std::size_t index = 0; index < allEvents.size(); ++index) {
        EXPECT_EQ(allEvents[index].rawValue(), events[index]);
        EXPECT_EQ(Event::fromRawValue(events[index]), allEvents[index]);
    }
    const std::string_view evidence[] = {"unconfirmed", "packetDropoutGrace", "packetDropoutNoStop",
                                         "packetDropoutHandedOver"};
    const auto allEvidence = EvidenceEvent::allCases();
    ASSERT_EQ(allEvidence.size(), std::size(evidence));
    for (std::size_t index = 0; index < allEvidence.size(); ++index) {
        EXPECT_EQ(allEvidence[index].rawValue(), evidence[index]);
        EXPECT_EQ(EvidenceEvent::fromRawValue(evidence[index]), allEvidence[index]);
    }
    EXPECT_EQ(Event::fromRawValue("REC"), std::nullopt);
    EXPECT_EQ(EvidenceEvent::fromRawValue("Unconfirmed"), std::nullopt);
}

TEST(RecordTriggerLogKeys, EventKeysPerTriggerMode) {
    struct Row {
        Event event;
        std::string_view recordFlag;
        std::string_view timecodeRun;
        std::string_view hud;
    };
    const Row rows[] = {
        {Event::rec, "log.sdi.flag_rec", "log.trigger.tc_run_rec", "log.hudrec.rec"},
        {Event::stby, "log.sdi.flag_stby", "log.trigger.tc_run_stby", "log.hudrec.stby"},
        {Event::recCooldown, "log.sdi.rec_cooldown", "log.trigger.rec_cooldown", "log.hudrec.rec_cooldown"},
        {Event::autoRecordStart, "log.sdi.auto_record_start", "log.trigger.auto_record_start",
         "log.hudrec.auto_record_start"},
        {Event::autoRecordStop, "log.sdi.auto_record_stop", "log.trigger.auto_record_stop",
         "log.hudrec.auto_record_stop"},
        {Event::autoStopCancelled, "log.sdi.auto_stop_cancelled", "log.trigger.auto_stop_cancelled",
         "log.hudrec.auto_stop_cancelled"},
        {Event::outageResumeStart, "log.sdi.outage_resume_start", "log.trigger.outage_resume_start",
         "log.hudrec.outage_resume_start"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.event.rawValue()));
        EXPECT_EQ(RecordTriggerLogKeys::key(Mode::recordFlag, row.event), row.recordFlag);
        EXPECT_EQ(RecordTriggerLogKeys::key(Mode::hdmiTimecodeRun, row.event), row.timecodeRun);
        EXPECT_EQ(RecordTriggerLogKeys::key(Mode::hudRec, row.event), row.hud);
    }
}

TEST(RecordTriggerLogKeys, HeldKeysAreThePrefixAndTheReason) {
    const std::string_view prefixes[] = {"log.sdi", "log.trigger", "log.hudrec"};
    const std::string_view reasons[] = {"app_stop", "terminal_error", "signal_loss", "trigger_change",
                                        "follow_enabled"};
    for (const Mode mode : Mode::allCases()) {
        for (const Reason reason : Reason::allCases()) {
            const std::string expected =
                std::string(prefixes[mode.value()]) + ".rec_held." + std::string(reasons[reason.value()]);
            EXPECT_EQ(RecordTriggerLogKeys::heldKey(mode, reason), expected);
        }
    }
    EXPECT_EQ(RecordTriggerLogKeys::heldKey(Mode::hudRec, Reason::followEnabled),
              "log.hudrec.rec_held.follow_enabled");
    EXPECT_EQ(RecordTriggerLogKeys::heldKey(Mode::recordFlag, Reason::signalLoss),
              "log.sdi.rec_held.signal_loss");
}

TEST(RecordTriggerLogKeys, EvidenceKeysCarryTheRecordFlagPrefix) {
    EXPECT_EQ(RecordTriggerLogKeys::key(EvidenceEvent::unconfirmed), "log.sdi.flag_unconfirmed");
    EXPECT_EQ(RecordTriggerLogKeys::key(EvidenceEvent::packetDropoutGrace), "log.sdi.packet_dropout.grace");
    EXPECT_EQ(RecordTriggerLogKeys::key(EvidenceEvent::packetDropoutNoStop),
              "log.sdi.packet_dropout.no_stop");
    EXPECT_EQ(RecordTriggerLogKeys::key(EvidenceEvent::packetDropoutHandedOver),
              "log.sdi.packet_dropout.handover");
}

TEST(RecordTriggerEnglishTexts, EveryKeyHandedOutHasAnEnglishText) {
    for (const std::string& key : everyNamedKey()) {
        EXPECT_TRUE(recordTriggerEnglishText(key).has_value()) << key;
    }
    EXPECT_EQ(recordTriggerEnglishText("log.sdi.nothing"), std::nullopt);
}

TEST(RecordTriggerEnglishTexts, KeysAreUniqueAndLogTextsNameTheSourceFirst) {
    std::set<std::string_view> keys;
    for (const RecordTriggerEnglishText& entry : allRecordTriggerEnglishTexts()) {
        SCOPED_TRACE(std::string(entry.key));
        EXPECT_TRUE(keys.insert(entry.key).second) << "duplicate key";
        EXPECT_FALSE(entry.text.empty());
        if (entry.key.starts_with("log.")) {
            EXPECT_TRUE(entry.text.starts_with("%@")) << "the source's name comes first";
            const std::size_t expected = entry.key == "log.sdi.packet_dropout.grace" ? 2 : 1;
            EXPECT_EQ(placeholderCount(entry.text), expected);
        } else if (entry.key == "source.recflag.dropout.grace.desc") {
            EXPECT_EQ(placeholderCount(entry.text), 1u) << "takes the grace in seconds";
        } else {
            EXPECT_EQ(placeholderCount(entry.text), 0u);
        }
    }
    EXPECT_EQ(keys.size(), 86u);
}

TEST(RecordTriggerEnglishTexts, SampleTexts) {
    struct Row {
        std::string_view key;
        std::string_view text;
    };
    const Row rows[] = {
        {"source.trigger.hud_rec", "HUD REC (SDI/HDMI)"},
        {"source.recflag.diagnostic", "Diagnostic only (auto-record off)"},
        {"source.trigger.outage_resume.notify_only", "Notify only \u2014 no automatic resume (default)"},
        {"log.sdi.flag_rec", "%@ SDI Flag REC"},
        {"log.trigger.tc_run_stby", "%@ HDMI TC Run STBY"},
        {"log.hudrec.auto_record_start",
         "%@ on-screen recording indicator (HUD REC) \u2192 auto record started"},
        {"log.hudrec.trigger_demoted.backend",
         "%@: HUD REC is not available on this capture path \u2014 the trigger was folded down to REC Flag"},
        {"log.sdi.packet_dropout.handover", "%@ camera status packet missing too long \u2014 the timecode "
                                            "flag (user bits, SDK) now decides: SDI flag "
                                            "STBY"},
        {"log.sdi.rec_held.signal_loss",
         "%@ SDI flag REC seen \u2014 the camera kept rolling through a signal loss; not restarting "
         "automatically. "
         "Camera-follow resumes after the camera sends STOP once; manual REC is available"},
        {"log.trigger.rec_held.trigger_change",
         "%@ TC Run REC seen \u2014 the timecode was already running when the trigger changed, so no "
         "auto-start. "
         "Camera-follow resumes once the timecode stops (camera STOP); manual REC is available"},
        {"log.hudrec.rec_held.app_stop", "%@ HUD REC seen \u2014 the on-screen recording indicator is still "
                                         "on after the app stopped recording, so "
                                         "auto-restart is held. Camera-follow resumes once the on-screen "
                                         "recording indicator goes off; manual REC is "
                                         "available"},
        {"source.camera_rec.connection", "This input connection is not an SDI HANC REC route."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key));
        EXPECT_EQ(recordTriggerEnglishText(row.key), row.text);
    }
}

TEST(RecordTriggerEnglishTexts, HeldTextsCloseWithTheirModesResumeSentence) {
    const std::string_view closings[] = {
        "Camera-follow resumes after the camera sends STOP once; manual REC is available",
        "Camera-follow resumes once the timecode stops (camera STOP); manual REC is available",
        "Camera-follow resumes once the on-screen recording indicator goes off; manual REC is available",
    };
    for (const Mode mode : Mode::allCases()) {
        for (const Reason reason : Reason::allCases()) {
            const std::string_view key = RecordTriggerLogKeys::heldKey(mode, reason);
            const std::optional<std::string_view> text = recordTriggerEnglishText(key);
            ASSERT_TRUE(text.has_value()) << key;
            EXPECT_TRUE(text->ends_with(std::string(". ") + std::string(closings[mode.value()]))) << key;
        }
    }
}
