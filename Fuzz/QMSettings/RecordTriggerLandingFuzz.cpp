// Feeds fuzzer bytes to the landings of stored record-trigger texts and values: the whole input as a
// stored text of each enumeration, and, when it parses as a JSON object, its saved-source members
// ("autoRecordTriggerMode", "recordFlagPreset", "customRecordFlagMask", "customRecordFlagMaskAxis",
// "autoRecordStopDelaySeconds", "recordFlagPacketDropoutPolicy", "recordFlagOutageResumePolicy",
// "preRecordSeconds", plus "backend" to land against). Every landing must give a usable value: a
// trigger mode the backend offers, a mask cleared off the user-bit axis, a delay in range.
#include "Shared/SettingsJSON.h"

#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/PreRecord.h>
#include <QMSettings/Recording/RecordFlagOutageResume.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkTriggerLanding(std::string_view stored, SourceBackend backend) {
    const AutoRecordTriggerModeLanding landing =
        AutoRecordTriggerMode::landingForStoredValue(stored, backend);
    const auto available = AutoRecordTriggerMode::availableModes(backend);
    require(std::find(available.begin(), available.end(), landing.mode()) != available.end());
    require(landing.demoted() == landing.reason().has_value());
    require(!landing.demoted() || landing.mode() == AutoRecordTriggerMode::recordFlag);
    // A readable value is never reported unreadable, and an unreadable one never as a backend limit.
    const bool readable = AutoRecordTriggerMode::acceptsStoredValue(stored);
    require(readable || landing.reason() == AutoRecordTriggerModeLanding::Reason::unreadable);
}

void checkRecordFlagLanding(std::string_view preset, std::uint32_t mask, std::string_view axis) {
    const auto landing = RecordFlagCustomMaskLanding::landingForStoredSettings(preset, mask, axis);
    require(landing.has_value() == RecordFlagPreset::acceptsStoredValue(preset));
    if (!landing) {
        return;
    }
    const bool onUserBits =
        RecordFlagCustomMaskAxis::migrating(axis) == RecordFlagCustomMaskAxis::packedUserBits;
    require(onUserBits ? landing->mask == mask : landing->mask == 0);
    require(landing->preset != RecordFlagPreset::customMask || onUserBits);
    require(!landing->demoted || landing->preset == RecordFlagPreset::diagnosticOnly);
}

void checkDelay(std::optional<double> stored) {
    const double landed = AutoRecordStopDelayPolicy::landingForStoredValue(stored);
    require(AutoRecordStopDelayPolicy::isValidPersisted(landed));
    if (stored) {
        const double clamped = AutoRecordStopDelayPolicy::clamped(*stored);
        require(AutoRecordStopDelayPolicy::isValidPersisted(clamped));
        const double grace = RecordFlagPacketDropoutPolicy::graceSeconds(*stored);
        require(std::isfinite(grace) && grace >= RecordFlagPacketDropoutPolicy::minimumGraceSeconds);
        require(RecordFlagPacketDropoutPolicy::graceMilliseconds(*stored) >= 1000);
    }
}

std::string textMember(const QMJSON& object, std::string_view key, std::string_view missing) {
    return qm_settings_json::readString(object, key).value_or(std::string(missing));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (const SourceBackend backend : SourceBackend::allCases()) {
        checkTriggerLanding(text, backend);
    }
    checkRecordFlagLanding(text, 0x8, "userbits");
    checkRecordFlagLanding("custom", 0x8, text);
    require(RecordFlagPacketDropoutPolicy::landingForStoredValue(text).rawValue() == "noStop" ||
            text != "noStop");
    require(RecordFlagOutageResumePolicy::landingForStoredValue(text).rawValue() == "resumeNewTake" ||
            text != "resumeNewTake");

    const auto parsed = qm_settings_json::parse(text);
    if (!parsed || !parsed.value().is_object()) {
        return 0;
    }
    const QMJSON& object = parsed.value();

    const SourceBackend backend =
        SourceBackend::fromRawValue(qm_settings_json::readInt64(object, "backend").value_or(0))
            .value_or(SourceBackend::deckLink);
    checkTriggerLanding(textMember(object, "autoRecordTriggerMode", "recordFlag"), backend);

    // A mask outside the unsigned 32-bit range is not a mask; the saved record fails to read then.
    const std::int64_t storedMask = qm_settings_json::readInt64(object, "customRecordFlagMask").value_or(8);
    if (storedMask >= 0 && storedMask <= 0xFFFFFFFFLL) {
        checkRecordFlagLanding(textMember(object, "recordFlagPreset", "autoBGF0"),
                               static_cast<std::uint32_t>(storedMask),
                               textMember(object, "customRecordFlagMaskAxis", "dbb"));
    }

    checkDelay(qm_settings_json::readDouble(object, "autoRecordStopDelaySeconds"));

    const auto dropout = qm_settings_json::readString(object, "recordFlagPacketDropoutPolicy");
    const auto resume = qm_settings_json::readString(object, "recordFlagOutageResumePolicy");
    const RecordFlagPacketDropoutPolicy landedDropout = RecordFlagPacketDropoutPolicy::landingForStoredValue(
        dropout ? std::optional<std::string_view>(*dropout) : std::nullopt);
    const RecordFlagOutageResumePolicy landedResume = RecordFlagOutageResumePolicy::landingForStoredValue(
        resume ? std::optional<std::string_view>(*resume) : std::nullopt);
    require(RecordFlagPacketDropoutPolicy::fromRawValue(landedDropout.rawValue()) == landedDropout);
    require(RecordFlagOutageResumePolicy::fromRawValue(landedResume.rawValue()) == landedResume);

    if (const auto seconds = qm_settings_json::readInt64(object, "preRecordSeconds")) {
        require(PreRecordSecondsPolicy::isValidPersisted(PreRecordSecondsPolicy::clamped(*seconds)));
    }
    return 0;
}
