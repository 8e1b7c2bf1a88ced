#include <QMSettings/Source/Source.h>
#include <cmath>
#include <cstdio>

namespace {

// Negative and undefined (NaN) spans count as nothing.
double nonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

double secondsBetween(QMDate from, QMDate to) {
    return to.secondsSinceReferenceDate() - from.secondsSinceReferenceDate();
}

struct AncTypeLabel {
    std::uint8_t did;
    std::uint8_t sdid;
    const char* label;
};

constexpr AncTypeLabel kAncTypeLabels[] = {
    {0x41, 0x01, "VPID (ST 352)"},
    {0x41, 0x05, "AFD"},
    {0x43, 0x05, "RDD 18 Acquisition Metadata"},
    {0x44, 0x04, "RP 214 KLV (ARRI Ext Metadata)"},
    {0x44, 0x14, "RP 214 KLV (ARRI Ext Metadata)"},
    {0x51, 0x01, "RP 215 Film Codes"},
    {0x51, 0x52, "Tally (0x51/0x52)"},
    {0x51, 0x53, "Camera Control (0x51/0x53)"},
    {0x52, 0x4D, "SDI Rec Flag (0x52/0x4D)"},
    {0x52, 0x51, "SDI Rec Flag (0x52/0x51)"},
    {0x53, 0x49, "Alpermann+Velte SID"},
    {0x60, 0x60, "ATC (ST 12-2)"},
    {0x61, 0x01, "CEA-708"},
    {0x61, 0x02, "CEA-608"},
};

std::string ancTypeLabel(std::uint16_t type) {
    const auto did = static_cast<std::uint8_t>(type >> 8);
    const auto sdid = static_cast<std::uint8_t>(type & 0xFF);
    for (const AncTypeLabel& known : kAncTypeLabels) {
        if (known.did == did && known.sdid == sdid) {
            return known.label;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X/0x%02X", static_cast<unsigned>(did),
                  static_cast<unsigned>(sdid));
    return text;
}

} // namespace

bool Source::isArmedOrRunning() const {
    return state == DeviceIOState::fileIORunning || recordPending;
}

bool Source::currentRecordFlagEvidenceConfirmed() const {
    if (!recordFlagLastSeenAt) {
        return false;
    }
    return !RecordFlagEdgeEvidence::isUnconfirmedLow(isRecordFlagActive, autoRecordTriggerMode,
                                                     recordFlagEdgeEvidence, recordFlagEvidenceState);
}

bool Source::isAudioSilent() const {
    return isAudioSilent(QMDate::now());
}

bool Source::isAudioSilent(QMDate now) const {
    // A mock source plays a file whose silence is intended; a UVC camera without audio has nothing
    // to be silent about.
    if (isMockSource()) {
        return false;
    }
    if (isUVC() && !(uvcCaptureFormatState && uvcCaptureFormatState->audioAvailable)) {
        return false;
    }
    if (!hasSignal || !audioSilenceSince) {
        return false;
    }
    return secondsBetween(*audioSilenceSince, now) > audioSilenceWarningSeconds;
}

std::optional<double> Source::recordedMediaSeconds(QMDate at) const {
    if (!recordingStartedAt) {
        return std::nullopt;
    }
    const double elapsed = nonNegative(secondsBetween(*recordingStartedAt, at));
    const double paused = std::isfinite(pausedTotalSeconds) ? nonNegative(pausedTotalSeconds) : 0.0;
    double current = 0.0;
    if (isPaused && pauseStartedAt) {
        current = nonNegative(secondsBetween(*pauseStartedAt, at));
    }
    return nonNegative(elapsed - paused - current);
}

void Source::resetPauseAccounting() {
    isPaused = false;
    pauseStartedAt.reset();
    pausedTotalSeconds = 0.0;
}

bool Source::isTimecodeFresh(QMDate at) const {
    if (!timecodeLastSeenAt) {
        return false;
    }
    return secondsBetween(*timecodeLastSeenAt, at) <= timecodeStaleAfterSeconds;
}

bool Source::isTimecodeStale(QMDate at) const {
    if (!timecodeLastSeenAt) {
        return false;
    }
    // Written as "not fresh" so that an undefined interval counts as stale.
    return !(secondsBetween(*timecodeLastSeenAt, at) <= timecodeStaleAfterSeconds);
}

std::vector<std::string> Source::ancTypeLabels() const {
    // The set is ordered, so its members already come in ascending numeric order.
    std::vector<std::string> labels;
    labels.reserve(observedAncTypes.size());
    for (std::uint16_t type : observedAncTypes) {
        labels.push_back(ancTypeLabel(type));
    }
    return labels;
}
