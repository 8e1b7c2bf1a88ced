#include <QMSettings/Recording/RecordTriggerEnglishTexts.h>

namespace {

// Labels first, then notices, descriptions, notes, camera transport explanations and log texts.
// A linear search is enough: texts are looked up when shown, not per frame.
constexpr RecordTriggerEnglishText kTexts[] = {
    {"source.trigger.record_flag", "REC Flag (SDI/HDMI)"},
    {"source.trigger.hdmi_tc_run", "Timecode Run (SDI/HDMI)"},
    {"source.trigger.hud_rec", "HUD REC (SDI/HDMI)"},
    {"source.recflag.auto", "Auto (recommended)"},
    {"source.recflag.tcflag", "Timecode flag"},
    {"source.recflag.packet", "Camera status packet"},
    {"source.recflag.custom", "Custom mask"},
    {"source.recflag.diagnostic", "Diagnostic only (auto-record off)"},
    {"source.recflag.dropout.grace", "Wait, then let the timecode flag decide (default)"},
    {"source.recflag.dropout.no_stop", "Never stop because of a dropout"},
    {"source.trigger.outage_resume.notify_only", "Notify only — no automatic resume (default)"},
    {"source.trigger.outage_resume.resume_new_take", "Resume automatically as a new take"},
    {"source.trigger.demoted_notice", "The stored auto-record trigger value was not recognised, so it was "
                                      "folded down to REC Flag. Pick the trigger you want again"},
    {"source.trigger.demoted_notice.backend",
     "HUD REC is not available on this capture path, so the trigger was folded down to REC Flag"},
    {"log.hudrec.trigger_demoted",
     "%@: the stored auto-record trigger value was not recognised and was folded down to REC Flag — pick the "
     "trigger you want again in the source settings"},
    {"log.hudrec.trigger_demoted.backend",
     "%@: HUD REC is not available on this capture path — the trigger was folded down to REC Flag"},
    {"source.trigger.desc.record_flag",
     "Reads the camera's SDI record flag. The Record Flag preset below decides which signal is watched — the "
     "camera status ANC packet (DID/SDID 0x52/0x4D and 0x52/0x51), shared by ARRI, Canon and Sony bodies; "
     "the RP188 user bits; and the capture SDK record-trigger flag (present on the DeckLink path only). Only "
     "the rails the preset names are consulted. Existing SDI workflows stay on the stable path."},
    {"source.trigger.desc.hdmi_tc_run",
     "Rolling input timecode (SDI or HDMI) = REC, stationary = STBY. A start is only recognised after the "
     "timecode has first been seen stationary (prevents false starts). Use this when the record flag is "
     "stripped by the chain (e.g. ARRI → Atomos → SDI, wireless, Sony). Set the camera to Rec Run timecode. "
     "Works on AJA and DeckLink SDI"},
    {"source.trigger.desc.hud_rec",
     "HUD REC starts only from the English REC text and stops only from STBY or STANDBY text. Colours, red "
     "dots and red borders are not decision evidence. With HUD OCR off it does not fall back to red marks, "
     "makes no new start or stop decision, and holds the current state. In 3.8.0 it is available on AJA and "
     "DeckLink (Blackmagic) capture paths."},
    {"source.recflag.desc.auto",
     "Watches all three rails: the standard record bit in the timecode user bits (the MSB of Binary Group "
     "1), the camera status ANC packet, and the capture SDK record-trigger flag (a rail that exists on the "
     "DeckLink path only). Most setups should stay on this."},
    {"source.recflag.desc.tcflag",
     "Watches only the record bit in the timecode (ATC/RP188) user bits — the MSB of Binary Group 1 — plus "
     "the capture card's record-trigger flag (a rail that exists on the DeckLink path only). The camera "
     "status ANC packet is ignored."},
    {"source.recflag.desc.packet",
     "Watches only the SDI camera status ANC packet. No packet is read as stopped — use this when you want "
     "to trust that packet alone, free of other signals."},
    {"source.recflag.desc.custom", "Pick which bit to watch in the timecode user bits (BG1–BG8 packed into "
                                   "32 bits). DeckLink and AJA read the same position the same way."},
    {"source.recflag.desc.diagnostic",
     "Logs observations only and never triggers auto-record. Use it to identify which bit changes at REC."},
    {"source.record_flag.note.auto",
     "The timecode user bits (the MSB of Binary Group 1) and the camera status SDI ANC packet (0x52/0x4D and "
     "0x52/0x51 — shared by ARRI, Canon and Sony) are watched on DeckLink and AJA alike. The capture SDK "
     "record-trigger flag is a DeckLink-only rail and is not used on AJA. If the camera is already in REC "
     "when connected, user-bit detection arms only after one STBY is seen (prevents false triggers from "
     "static user bits)."},
    {"source.record_flag.note.tcflag",
     "The timecode user bits (the MSB of Binary Group 1) are watched on DeckLink and AJA alike; the capture "
     "SDK record-trigger flag is a DeckLink-only rail and is not used on AJA. The camera status ANC packet "
     "is not read. If the camera is already in REC when connected, user-bit detection arms only after one "
     "STBY is seen."},
    {"source.record_flag.note.packet",
     "DeckLink and AJA alike. Watches the camera status SDI ANC packet (0x52/0x4D and 0x52/0x51 — shared by "
     "ARRI, Canon and Sony) and nothing else. Neither pair present is read as stopped; neither the user bits "
     "nor the SDK flag are used as fallback."},
    {"source.record_flag.note.custom",
     "DeckLink and AJA alike. Watches only the bit you picked in the grid above — the timecode user-bit axis "
     "(BG1–BG8 packed into 32 bits); neither the camera status ANC packet nor the capture SDK record-trigger "
     "flag is used. If you do not know the bit, press REC on the camera and click the cell that blinks (the "
     "cells and the hex field are two-way bound). The standard record bit is 0x00000008 — the MSB of BG1. A "
     "slot fires only after the mask has been seen at 0 once (prevents false triggers from static user "
     "bits)."},
    {"source.record_flag.note.diagnostic",
     "DeckLink and AJA alike. Observes and logs only; no rail starts a recording. Use it to see what "
     "actually arrives, then move to another preset."},
    {"source.camera_rec.inactive", "Connect an input signal to check the route."},
    {"source.camera_rec.hud_rec", "This trigger reads the recording indicator from the picture. It does not "
                                  "consult the camera-status ANC route, so the findings above do not apply "
                                  "to it. Check that the indicator is visible on the camera output."},
    {"source.camera_rec.preset", "Check using Record Flag with the Auto preset."},
    {"source.camera_rec.red_observed",
     "Timecode user bits received. Verify camera REC/STOP transitions. This is separate from Rec Run."},
    {"source.camera_rec.red_waiting",
     "Waiting for timecode REC bits. Lack of HANC support alone does not exclude RED."},
    {"source.camera_rec.arri_ready",
     "ARRI status packet route ready. Camera REC/STOP still needs verification."},
    {"source.camera_rec.sony_unverified",
     "HANC route ready; the VENICE 2 protocol has not yet been verified."},
    {"source.camera_rec.unknown", "The current device's HANC route could not be verified."},
    {"source.camera_rec.unsupported",
     "The current device, driver and profile do not report HANC input support."},
    {"source.camera_rec.capacity", "The device's HANC capacity is insufficient for the ARRI status packet."},
    {"source.camera_rec.filter",
     "The HANC packet route is not ready in this capture session. Check filters and input format."},
    {"source.camera_rec.connection", "This input connection is not an SDI HANC REC route."},
    {"log.sdi.flag_rec", "%@ SDI Flag REC"},
    {"log.sdi.flag_stby", "%@ SDI Flag STBY"},
    {"log.sdi.rec_cooldown",
     "%@ SDI flag REC seen — just stopped in the app, holding off auto-restart for 5 seconds"},
    {"log.sdi.auto_record_start", "%@ camera REC signal (SDI flag) → auto record started"},
    {"log.sdi.auto_record_stop", "%@ camera STOP signal (SDI flag) → auto record stopped"},
    {"log.sdi.auto_stop_cancelled", "%@ REC flag restored — continuing current recording"},
    {"log.sdi.outage_resume_start",
     "%@ signal back — camera still in REC (SDI flag), auto-recording a new take"},
    {"log.trigger.tc_run_rec", "%@ HDMI TC Run REC"},
    {"log.trigger.tc_run_stby", "%@ HDMI TC Run STBY"},
    {"log.trigger.rec_cooldown",
     "%@ TC Run REC seen — just stopped in the app, holding off auto-restart for 5 seconds"},
    {"log.trigger.auto_record_start", "%@ timecode rolling (TC Run) → auto record started"},
    {"log.trigger.auto_record_stop", "%@ timecode stopped (TC Run) → auto record stopped"},
    {"log.trigger.auto_stop_cancelled", "%@ timecode running again (TC Run) — continuing current recording"},
    {"log.trigger.outage_resume_start",
     "%@ signal back — timecode still running (TC Run), auto-recording a new take"},
    {"log.hudrec.rec", "%@ HUD REC observed"},
    {"log.hudrec.stby", "%@ HUD STBY observed"},
    {"log.hudrec.rec_cooldown",
     "%@ HUD REC seen — just stopped in the app, holding off auto-restart for 5 seconds"},
    {"log.hudrec.auto_record_start", "%@ on-screen recording indicator (HUD REC) → auto record started"},
    {"log.hudrec.auto_record_stop", "%@ explicit HUD STBY/STANDBY observed → auto record stopped"},
    {"log.hudrec.auto_stop_cancelled",
     "%@ on-screen recording indicator back (HUD REC) — continuing current recording"},
    {"log.hudrec.outage_resume_start",
     "%@ signal back — on-screen recording indicator still on (HUD REC), auto-recording a new take"},
    {"log.sdi.flag_unconfirmed", "%@ record flag unconfirmed — no camera REC evidence (camera status packet, "
                                 "user-bit REC bit or SDK flag) seen on this input yet (not STBY)"},
    {"log.sdi.packet_dropout.grace",
     "%@ camera status packet dropped — holding the current REC/STBY state (not a STBY verdict). If it lasts "
     "over %@ s, the timecode flag (user bits, SDK) decides"},
    {"log.sdi.packet_dropout.no_stop", "%@ camera status packet dropped — record flag unavailable. The "
                                       "missing packet alone never stops recording"},
    {"log.sdi.packet_dropout.handover", "%@ camera status packet missing too long — the timecode flag (user "
                                        "bits, SDK) now decides: SDI flag STBY"},
    {"log.recflag.custom_mask_axis_migrated",
     "%@: the custom mask was saved on the old axis (the AJA DBB register), so it has been demoted to "
     "diagnostic only and the mask value itself was cleared to 0. From 3.3.4 the custom mask is the timecode "
     "user-bit axis — recovery takes two steps: pick the Custom mask preset again in the source settings so "
     "the bit grid appears, then pick the bit in that grid."},
    {"source.recflag.dropout.grace.desc",
     "Once camera status packets have arrived in this capture, a dropout hands the decision to the timecode "
     "flag (user bits, SDK) only if it lasts over %@ s (the longer of 1 s and the stop delay). Until then "
     "the current REC/STBY state is kept."},
    {"source.recflag.dropout.no_stop.desc",
     "A dropout only marks the record flag as unavailable and never stops recording by itself. Recording "
     "stops only on the packet's STOP signal, a manual STOP or the signal-loss rules. During the dropout, a "
     "REC from the timecode flag can still start recording."},
    {"source.trigger.outage_resume.notify_only.desc",
     "After a long signal outage ends the take, recording does not restart automatically until the camera "
     "sends STOP once, even when the signal returns. The activity log and the source tile show a warning; "
     "manual REC is available meanwhile."},
    {"source.trigger.outage_resume.resume_new_take.desc",
     "After a long signal outage ends the take, a new take starts automatically when the signal is valid "
     "again and the camera is still recording (slate and take-number rules as usual). It resumes at most "
     "once every 30 seconds, and if a resumed take drops again within 5 seconds, automatic resume pauses "
     "until the camera sends STOP."},
    {"log.sdi.rec_held.app_stop",
     "%@ SDI flag REC seen — the camera is still rolling after the app stopped recording, so auto-restart is "
     "held. Camera-follow resumes after the camera sends STOP once; manual REC is available"},
    {"log.trigger.rec_held.app_stop",
     "%@ TC Run REC seen — the timecode is still running after the app stopped recording, so auto-restart is "
     "held. Camera-follow resumes once the timecode stops (camera STOP); manual REC is available"},
    {"log.hudrec.rec_held.app_stop",
     "%@ HUD REC seen — the on-screen recording indicator is still on after the app stopped recording, so "
     "auto-restart is held. Camera-follow resumes once the on-screen recording indicator goes off; manual "
     "REC is available"},
    {"log.sdi.rec_held.terminal_error",
     "%@ SDI flag REC seen — the camera is still rolling after the take ended on an error, so auto-restart "
     "is held. Camera-follow resumes after the camera sends STOP once; manual REC is available"},
    {"log.trigger.rec_held.terminal_error",
     "%@ TC Run REC seen — the timecode is still running after the take ended on an error, so auto-restart "
     "is held. Camera-follow resumes once the timecode stops (camera STOP); manual REC is available"},
    {"log.hudrec.rec_held.terminal_error",
     "%@ HUD REC seen — the on-screen recording indicator is still on after the take ended on an error, so "
     "auto-restart is held. Camera-follow resumes once the on-screen recording indicator goes off; manual "
     "REC is available"},
    {"log.sdi.rec_held.signal_loss",
     "%@ SDI flag REC seen — the camera kept rolling through a signal loss; not restarting automatically. "
     "Camera-follow resumes after the camera sends STOP once; manual REC is available"},
    {"log.trigger.rec_held.signal_loss",
     "%@ TC Run REC seen — the timecode kept running through a signal loss; not restarting automatically. "
     "Camera-follow resumes once the timecode stops (camera STOP); manual REC is available"},
    {"log.hudrec.rec_held.signal_loss",
     "%@ HUD REC seen — the on-screen recording indicator stayed on through a signal loss; not restarting "
     "automatically. Camera-follow resumes once the on-screen recording indicator goes off; manual REC is "
     "available"},
    {"log.sdi.rec_held.trigger_change",
     "%@ SDI flag REC seen — the camera was already rolling when the trigger or preset changed, so no "
     "auto-start. Camera-follow resumes after the camera sends STOP once; manual REC is available"},
    {"log.trigger.rec_held.trigger_change",
     "%@ TC Run REC seen — the timecode was already running when the trigger changed, so no auto-start. "
     "Camera-follow resumes once the timecode stops (camera STOP); manual REC is available"},
    {"log.hudrec.rec_held.trigger_change",
     "%@ HUD REC seen — the on-screen recording indicator was already on when the trigger changed, so no "
     "auto-start. Camera-follow resumes once the on-screen recording indicator goes off; manual REC is "
     "available"},
    {"log.sdi.rec_held.follow_enabled",
     "%@ SDI flag REC seen — auto-record was turned on while the camera was rolling, so this take is not "
     "auto-started. Camera-follow resumes after the camera sends STOP once; manual REC is available"},
    {"log.trigger.rec_held.follow_enabled",
     "%@ TC Run REC seen — auto-record was turned on while the timecode was running, so this take is not "
     "auto-started. Camera-follow resumes once the timecode stops (camera STOP); manual REC is available"},
    {"log.hudrec.rec_held.follow_enabled",
     "%@ HUD REC seen — auto-record was turned on while the on-screen recording indicator was on, so this "
     "take is not auto-started. Camera-follow resumes once the on-screen recording indicator goes off; "
     "manual REC is available"},
};

} // namespace

std::span<const RecordTriggerEnglishText> allRecordTriggerEnglishTexts() {
    return kTexts;
}

std::optional<std::string_view> recordTriggerEnglishText(std::string_view key) {
    for (const RecordTriggerEnglishText& entry : kTexts) {
        if (entry.key == key) {
            return entry.text;
        }
    }
    return std::nullopt;
}
