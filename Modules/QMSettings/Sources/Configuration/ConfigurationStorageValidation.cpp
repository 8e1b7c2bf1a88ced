// The full check of a decoded configuration document, with every count and value limit.
#include <QMSettings/Audio/AudioScalarPolicy.h>
#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMSettings/Configuration/QMConfiguration.h>
#include <QMSettings/Naming/NamingToken.h>
#include <QMSettings/Recording/PreRecord.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <QMSettings/Viewer/MonitorAssistScalarPolicy.h>
#include <cmath>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unordered_set>

namespace {

using Policy = QMConfigurationStoragePolicy;
using Result = QMExpected<void, Policy::ValidationError>;

constexpr std::int64_t kMaximumInputChannel = 15;
constexpr std::int64_t kMaximumGainHundredths = 200;
constexpr std::size_t kMaximumSceneCount = 20'000;
constexpr std::size_t kMaximumUniqueCharacterCount = 10'000;

Result invalidDocument() {
    return QMUnexpected(Policy::ValidationError(QMConfigurationStorageError::invalidDocument()));
}

// The colour mix amount rule of the colour settings: a finite value from 0 to 1.
bool isValidColorMixAmount(double value) {
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

bool hasThreeEntriesWithin(const std::vector<double>& values, double lower, double upper) {
    if (values.size() != 3) {
        return false;
    }
    for (double value : values) {
        if (!std::isfinite(value) || value < lower || value > upper) {
            return false;
        }
    }
    return true;
}

// The stored legacy CDL rule of the colour settings.
bool isValidPersistedLegacyCDL(const SavedSource& source) {
    return hasThreeEntriesWithin(source.cdlSlope, -1000.0, 1000.0) &&
           hasThreeEntriesWithin(source.cdlOffset, -1000.0, 1000.0) &&
           hasThreeEntriesWithin(source.cdlPower, 0.01, 1000.0) &&
           hasThreeEntriesWithin(source.cdlLift, -1.0, 1.0) && std::isfinite(source.cdlSaturation) &&
           source.cdlSaturation >= 0.0 && source.cdlSaturation <= 1000.0;
}

// User-perceived characters (extended grapheme clusters), counted only up to limit + 1.
std::size_t characterCountUpTo(const std::string& text, std::size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        return text.size();
    }
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    iterator->setText(unicode);
    std::size_t count = 0;
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE && count <= limit) {
        ++count;
    }
    return count;
}

bool isUnsignedHex64(const std::string& text) {
    std::size_t start = 0;
    if (!text.empty() && text.front() == '+') {
        start = 1;
    }
    if (start >= text.size()) {
        return false;
    }
    std::size_t significant = 0;
    bool leading = true;
    for (std::size_t index = start; index < text.size(); ++index) {
        const char c = text[index];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) {
            return false;
        }
        if (leading && c == '0') {
            continue;
        }
        leading = false;
        ++significant;
    }
    return significant <= 16;
}

template <class Tokens> bool allRestorable(const Tokens& tokens) {
    for (const SavedNamingToken& token : tokens) {
        if (!NamingToken::isRestorable(token)) {
            return false;
        }
    }
    return true;
}

bool isValidAudioTrack(const SavedAudioTrack& track, std::unordered_set<QMUUID>& trackIDs) {
    const auto id = QMUUID::fromString(track.id);
    if (!id || !trackIDs.insert(*id).second) {
        return false;
    }
    if (!RecordingAudioPolicy::isValidTrackName(track.name) ||
        characterCountUpTo(track.languageCode, RecordingAudioPolicy::maximumLanguageCodeCharacters) >
            RecordingAudioPolicy::maximumLanguageCodeCharacters) {
        return false;
    }
    if (track.inputChannels.size() > Policy::maximumNestedElementCount ||
        track.gainsHundredths.size() != track.inputChannels.size()) {
        return false;
    }
    if (track.channels < 1 || track.channels > RecordingAudioPolicy::maximumChannelsPerTrack ||
        track.channels != static_cast<std::int64_t>(track.inputChannels.size())) {
        return false;
    }
    for (std::int64_t channel : track.inputChannels) {
        if (channel < 0 || channel > kMaximumInputChannel) {
            return false;
        }
    }
    for (std::int64_t gain : track.gainsHundredths) {
        if (gain < 0 || gain > kMaximumGainHundredths) {
            return false;
        }
    }
    return true;
}

bool isValidDestination(const SavedDestination& destination) {
    if (destination.nameFormat.size() > Policy::maximumNestedElementCount) {
        return false;
    }
    if (destination.fixedNameFormat &&
        (destination.fixedNameFormat->size() > Policy::maximumNestedElementCount ||
         !allRestorable(*destination.fixedNameFormat))) {
        return false;
    }
    if (destination.audioTracks.size() > RecordingAudioPolicy::maximumTrackCount) {
        return false;
    }
    if (destination.userSetupTokensByMode.size() > Policy::maximumNestedElementCount) {
        return false;
    }
    for (const auto& [mode, tokens] : destination.userSetupTokensByMode) {
        if (tokens.size() > Policy::maximumNestedElementCount) {
            return false;
        }
    }
    if (!std::isfinite(destination.loopMinFreeGB)) {
        return false;
    }
    const auto codec = RecordingAudioCodec::fromRawValue(destination.audioCodec);
    if (!codec || !RecordingAudioSampleRate::fromRawValue(destination.audioSampleRate) ||
        !RecordingAudioBitrate::fromRawValue(destination.audioBitrateKbps)) {
        return false;
    }
    std::unordered_set<QMUUID> trackIDs;
    for (const SavedAudioTrack& track : destination.audioTracks) {
        if (!isValidAudioTrack(track, trackIDs)) {
            return false;
        }
    }
    if (destination.audioCodec == "aac") {
        for (const SavedAudioTrack& track : destination.audioTracks) {
            if (track.channels > 2 || (destination.audioBitrateKbps == 320 && track.channels != 2)) {
                return false;
            }
        }
    }
    return true;
}

bool isValidSource(const SavedSource& source, const std::unordered_set<QMUUID>& destinationSet) {
    if (source.destinationIDs.size() > Policy::maximumNestedElementCount ||
        !isUnsignedHex64(source.deviceIDHex)) {
        return false;
    }
    std::unordered_set<QMUUID> seen;
    for (const std::string& text : source.destinationIDs) {
        const auto id = QMUUID::fromString(text);
        if (!id || !seen.insert(*id).second || !destinationSet.contains(*id)) {
            return false;
        }
    }
    if (!AudioDelayPolicy::validFrames().contains(source.audioDelayFrames) ||
        !PreRecordSecondsPolicy::isValidPersisted(source.preRecordSeconds) ||
        source.inputConnectionPref < 0 || source.inputConnectionPref > 4'294'967'295LL) {
        return false;
    }
    if (source.audioChannelMapFlat.size() > Policy::maximumSourceAudioMapElementCount ||
        source.audioChannelMapFlat.size() % 2 != 0) {
        return false;
    }
    if (source.metadata.keywords.size() > Policy::maximumNestedElementCount ||
        !source.metadata.hasValidV3PersistedValues()) {
        return false;
    }
    for (std::size_t index = 0; index + 1 < source.audioChannelMapFlat.size(); index += 2) {
        const std::int64_t channel = source.audioChannelMapFlat[index];
        const std::int64_t gain = source.audioChannelMapFlat[index + 1];
        if (channel < 0 || channel > kMaximumInputChannel || gain < 0 || gain > kMaximumGainHundredths) {
            return false;
        }
    }
    if (!AudioMonitorVolumePolicy::isValidSource(source.volume)) {
        return false;
    }
    for (double inset :
         {source.fullGateHudLeft, source.fullGateHudRight, source.fullGateHudTop, source.fullGateHudBottom}) {
        if (!SourceVisualScalarPolicy::isValidFullGateInset(inset)) {
            return false;
        }
    }
    const int presentROIEdges = static_cast<int>(source.hudRecROILeft.has_value()) +
                                static_cast<int>(source.hudRecROIRight.has_value()) +
                                static_cast<int>(source.hudRecROITop.has_value()) +
                                static_cast<int>(source.hudRecROIBottom.has_value());
    if (presentROIEdges != 0 && presentROIEdges != 4) {
        return false;
    }
    if (presentROIEdges == 4 &&
        !SourceVisualScalarPolicy::hudRecROI(*source.hudRecROILeft, *source.hudRecROIRight,
                                             *source.hudRecROITop, *source.hudRecROIBottom)) {
        return false;
    }
    if (!SourceVisualScalarPolicy::isValidOverlayMetadataStrip(source.overlayMetadataStrip) ||
        !SourceVisualScalarPolicy::isValidOverlayScale(source.overlayScale) ||
        !std::isfinite(source.maskRotation)) {
        return false;
    }
    if (!MonitorAssistScalarPolicy::isValidFalseColorOpacity(source.falseColorOpacity) ||
        !MonitorAssistScalarPolicy::isValidZebraIRE(source.zebraIRE) ||
        !MonitorAssistScalarPolicy::isValidPeakThreshold(source.peakThreshold)) {
        return false;
    }
    return isValidColorMixAmount(source.lutStrength) && isValidColorMixAmount(source.cdlAmount) &&
           isValidPersistedLegacyCDL(source);
}

bool isValidSceneList(const ScreenplaySceneList& sceneList) {
    if (sceneList.scenes.size() > kMaximumSceneCount ||
        sceneList.characters.size() > kMaximumUniqueCharacterCount) {
        return false;
    }
    std::unordered_set<QMUUID> sceneIDs;
    for (const ScriptScene& scene : sceneList.scenes) {
        if (!sceneIDs.insert(scene.id).second) {
            return false;
        }
    }
    if (sceneList.selectedSceneID && !sceneIDs.contains(*sceneList.selectedSceneID)) {
        return false;
    }
    for (const ScriptScene& scene : sceneList.scenes) {
        if (scene.characters.size() > kMaximumUniqueCharacterCount) {
            return false;
        }
    }
    return true;
}

} // namespace

Result QMConfigurationStoragePolicy::validate(const QMConfiguration& configuration) {
    if (configuration.schemaVersion > currentSchemaVersion) {
        return QMUnexpected(ValidationError(
            QMConfigurationStorageError::unsupportedSchemaVersion(configuration.schemaVersion)));
    }
    if (configuration.nleDeliveryProjectSettings) {
        if (auto checked = configuration.nleDeliveryProjectSettings->validateForStorage(); !checked) {
            return QMUnexpected(ValidationError(checked.error()));
        }
    }
    if (configuration.cloudDeliveryProjectSettings) {
        if (auto checked = configuration.cloudDeliveryProjectSettings->validateForStorage(); !checked) {
            return QMUnexpected(ValidationError(checked.error()));
        }
    }
    if (!std::isfinite(configuration.savedAt.secondsSinceReferenceDate())) {
        return invalidDocument();
    }
    if (configuration.sources.size() > maximumSourceCount ||
        configuration.destinations.size() > maximumDestinationCount) {
        return invalidDocument();
    }
    std::unordered_set<QMUUID> destinationSet;
    for (const SavedDestination& destination : configuration.destinations) {
        const auto id = QMUUID::fromString(destination.id);
        if (!id || !destinationSet.insert(*id).second || !isValidDestination(destination)) {
            return invalidDocument();
        }
    }
    for (const SavedSource& source : configuration.sources) {
        if (!isValidSource(source, destinationSet)) {
            return invalidDocument();
        }
    }
    if (configuration.sceneList && !isValidSceneList(*configuration.sceneList)) {
        return invalidDocument();
    }
    return {};
}
