#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <QMSettings/Recording/RecordFlagOutageResume.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <QMSettings/Source/SavedSource.h>
#include <QMSettings/Source/Source.h>
#include <string_view>

namespace {

std::optional<std::string_view> storedText(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return std::string_view(*text);
}

} // namespace

void SavedSource::recordAutoRecordStopPolicy(const Source& source) {
    autoRecordStopImmediately = source.autoRecordStopImmediately;
    autoRecordStopDelaySeconds =
        AutoRecordStopDelayPolicy::landingForStoredValue(source.autoRecordStopDelaySeconds);
}

void SavedSource::recordRecordFlagFollowPolicies(const Source& source) {
    recordFlagPacketDropoutPolicy = std::string(source.recordFlagPacketDropoutPolicy.rawValue());
    recordFlagOutageResumePolicy = std::string(source.recordFlagOutageResumePolicy.rawValue());
}

void restoreAutoRecordStopPolicy(Source& source, const SavedSource& saved) {
    source.autoRecordStopImmediately = saved.autoRecordStopImmediately;
    source.autoRecordStopDelaySeconds =
        AutoRecordStopDelayPolicy::landingForStoredValue(saved.autoRecordStopDelaySeconds);
}

void restoreRecordFlagFollowPolicies(Source& source, const SavedSource& saved) {
    source.recordFlagPacketDropoutPolicy =
        RecordFlagPacketDropoutPolicy::landingForStoredValue(storedText(saved.recordFlagPacketDropoutPolicy));
    source.recordFlagOutageResumePolicy =
        RecordFlagOutageResumePolicy::landingForStoredValue(storedText(saved.recordFlagOutageResumePolicy));
}
