#include "RecordingConfigurationPresetJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMDeviceKit/StableHardwareIdentity.h>
#include <QMFoundationKit/QMHexDigit.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>
#include <cstdio>
#include <functional>

namespace {

using Identity = RecordingConfigurationPresetSourceIdentity;

RecordingConfigurationPresetError invalid(std::string_view reason) {
    return RecordingConfigurationPresetError::invalidDocument(std::string(reason));
}

std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

RecordingConfigurationPresetSourceIdentity::RecordingConfigurationPresetSourceIdentity(
    std::string runtimeIDHex_, std::string deviceUID_, std::string deviceName_, std::string displayName_)
    : runtimeIDHex(std::move(runtimeIDHex_)), deviceUID(std::move(deviceUID_)),
      deviceName(std::move(deviceName_)), displayName(std::move(displayName_)) {}

RecordingConfigurationPresetSourceIdentity::RecordingConfigurationPresetSourceIdentity(const Source& source)
    : deviceUID(StableHardwareIdentity::normalizedUID(source.deviceUID).value_or("")),
      deviceName(source.deviceName), displayName(source.displayName) {
    // The backend lives in the identifier's top bits, so the text keeps all 64 of them.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(static_cast<std::uint64_t>(source.id)));
    runtimeIDHex = text;
}

std::optional<std::int64_t> RecordingConfigurationPresetSourceIdentity::runtimeID() const {
    if (runtimeIDHex.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char character : runtimeIDHex) {
        const int digit = QMHexDigitValue(character);
        if (digit < 0 || value > (UINT64_MAX >> 4)) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(value);
}

QMExpected<void, RecordingConfigurationPresetError>
RecordingConfigurationPresetSourceIdentity::validate() const {
    if (!recording_preset_json::fitsCharacters(runtimeIDHex, maximumRuntimeIDHexCharacters) || !runtimeID()) {
        return QMUnexpected(invalid(runtimeIDFailure));
    }
    if (naming_unicode::trimmingWhiteSpaceAndNewlines(deviceName).empty() ||
        !recording_preset_json::fitsCharacters(deviceName, maximumNameCharacters) ||
        !recording_preset_json::fitsCharacters(displayName, maximumNameCharacters)) {
        return QMUnexpected(invalid(textFailure));
    }
    if (!deviceUID.empty() && !StableHardwareIdentity::normalizedUID(deviceUID)) {
        return QMUnexpected(invalid(deviceUIDFailure));
    }
    return {};
}

QMExpected<RecordingConfigurationPresetSourceIdentity::DocumentIdentityKey, RecordingConfigurationPresetError>
RecordingConfigurationPresetSourceIdentity::documentIdentityKey() const {
    if (auto strong = StableHardwareIdentity::strongUID(deviceUID)) {
        return DocumentIdentityKey{std::move(*strong)};
    }
    const auto runtime = runtimeID();
    if (!runtime) {
        return QMUnexpected(invalid(runtimeIDFailure));
    }
    return DocumentIdentityKey{DocumentIdentityKey::Session{
        *runtime, StableHardwareIdentity::normalizedUID(deviceUID).value_or(deviceUID),
        StableHardwareIdentity::normalizedName(deviceName).value_or(deviceName)}};
}

std::size_t RecordingConfigurationPresetSourceIdentity::DocumentIdentityKeyHash::operator()(
    const DocumentIdentityKey& key) const noexcept {
    std::size_t seed = key.value.index();
    if (const auto* strong = std::get_if<std::string>(&key.value)) {
        return combine(seed, std::hash<std::string>{}(*strong));
    }
    const auto& [runtime, uid, name] = std::get<DocumentIdentityKey::Session>(key.value);
    seed = combine(seed, std::hash<std::int64_t>{}(runtime));
    seed = combine(seed, std::hash<std::string>{}(uid));
    return combine(seed, std::hash<std::string>{}(name));
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetSourceIdentity>::encode(
    const RecordingConfigurationPresetSourceIdentity& self) {
    saved_record_json::Writer writer("");
    writer.write("runtimeIDHex", self.runtimeIDHex);
    writer.write("deviceUID", self.deviceUID);
    writer.write("deviceName", self.deviceName);
    writer.write("displayName", self.displayName);
    return std::move(writer.object());
}

QMExpected<RecordingConfigurationPresetSourceIdentity, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetSourceIdentity>::decode(const QMJSON& value,
                                                                       const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    Identity identity;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("runtimeIDHex", identity.runtimeIDHex);
    reader.required("deviceUID", identity.deviceUID);
    reader.required("deviceName", identity.deviceName);
    reader.required("displayName", identity.displayName);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    return identity;
}
