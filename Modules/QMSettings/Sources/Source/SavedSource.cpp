#include "Source/SavedSourceJSON.h"
#include "Source/SourceJSON.h"

#include <QMSettings/Capture/DeckLinkCaptureConnector.h>
#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <QMSettings/Source/SavedSource.h>
#include <QMSettings/Viewer/MonitorAssistScalarPolicy.h>
#include <cinttypes>
#include <cstdio>
#include <utility>

// The nested records keep their own JSON forms. These overloads sit in the global namespace so that
// the shared reader and writer templates find them by argument-dependent lookup.
namespace {

using saved_record_json::Error;
using saved_record_json::Kind;

template <class DecodeError> Error nestedError(DecodeError error, const std::string& path) {
    return Error{error == DecodeError::missingKey ? Kind::keyNotFound : Kind::typeMismatch, path};
}

} // namespace

static std::optional<Error> decodeValue(const QMJSON& value, UVCCaptureFormatSelection& out,
                                        const std::string& path) {
    auto decoded = fromJSON<UVCCaptureFormatSelection>(value);
    if (!decoded) {
        return nestedError(decoded.error(), path);
    }
    out = *decoded;
    return std::nullopt;
}

static std::optional<Error> decodeValue(const QMJSON& value, CaptureInputFormatSelection& out,
                                        const std::string& path) {
    auto decoded = fromJSON<CaptureInputFormatSelection>(value);
    if (!decoded) {
        return nestedError(decoded.error(), path);
    }
    out = *decoded;
    return std::nullopt;
}

static std::optional<Error> decodeValue(const QMJSON& value, ACESLiveMonitoringConfiguration& out,
                                        const std::string& path) {
    auto decoded = fromJSON<ACESLiveMonitoringConfiguration>(value);
    if (!decoded) {
        return nestedError(decoded.error(), path);
    }
    out = *decoded;
    return std::nullopt;
}

static std::optional<Error> decodeValue(const QMJSON& value, SavedClipMetadata& out,
                                        const std::string& path) {
    auto decoded = fromJSON<SavedClipMetadata>(value, path);
    if (!decoded) {
        return decoded.error();
    }
    out = std::move(*decoded);
    return std::nullopt;
}

// Only 0, 1 and 2 are styles; any other whole number is refused as corrupted data.
static std::optional<Error> decodeValue(const QMJSON& value, CDLProcessingStyle& out,
                                        const std::string& path) {
    std::int64_t raw = 0;
    if (auto failure = saved_record_json::decodeValue(value, raw, path)) {
        return failure;
    }
    const auto style = CDLProcessingStyle::fromRawValue(raw);
    if (!style) {
        return Error{Kind::dataCorrupted, path};
    }
    out = *style;
    return std::nullopt;
}

static std::optional<SavedRecordEncodingError> encodeValue(const UVCCaptureFormatSelection& value,
                                                           QMJSON& out, const std::string&) {
    out = toJSON(value);
    return std::nullopt;
}

static std::optional<SavedRecordEncodingError> encodeValue(const CaptureInputFormatSelection& value,
                                                           QMJSON& out, const std::string&) {
    out = toJSON(value);
    return std::nullopt;
}

static std::optional<SavedRecordEncodingError> encodeValue(const ACESLiveMonitoringConfiguration& value,
                                                           QMJSON& out, const std::string&) {
    out = toJSON(value);
    return std::nullopt;
}

static std::optional<SavedRecordEncodingError> encodeValue(const SavedClipMetadata& value, QMJSON& out,
                                                           const std::string& path) {
    auto encoded = toJSON(value);
    if (!encoded) {
        return SavedRecordEncodingError{saved_record_json::joinPath(path, encoded.error().codingPath)};
    }
    out = std::move(*encoded);
    return std::nullopt;
}

static std::optional<SavedRecordEncodingError> encodeValue(CDLProcessingStyle value, QMJSON& out,
                                                           const std::string&) {
    out = value.rawValue();
    return std::nullopt;
}

namespace {

// Every member in reading order: the declaration order, except that fullGatePreviewEnabled (25) is
// read right after autoFillFromSDI (50), cdlAmount (60) before cdlProcessingStyle (59) and
// lutBookmarkData (66) before lutBypassMaster (65). Writing goes into an object whose members are
// sorted by name, so the order matters only for which failure a bad record reports.
template <class Coder, class Record> void visitSavedSource(Coder& coder, Record& source) {
    const auto field = [&coder](std::string_view key, auto& member) { coder.field(key, member); };
    coder.required("deviceIDHex", source.deviceIDHex);
    coder.required("displayName", source.displayName);
    coder.required("recordingName", source.recordingName);
    coder.required("destinationIDs", source.destinationIDs);
    coder.required("videoFormat", source.videoFormat);
    coder.required("pixelFormat", source.pixelFormat);
    coder.required("audioBits", source.audioBits);
    coder.required("audioChannels", source.audioChannels);
    coder.required("audioDelayFrames", source.audioDelayFrames);
    coder.required("timecodeSource", source.timecodeSource);
    coder.required("isRecordFlagEnabled", source.isRecordFlagEnabled);
    coder.field("audioPhaseInvert", source.audioPhaseInvert);
    coder.field("preRecordSeconds", source.preRecordSeconds);
    coder.field("inputConnectionPref", source.inputConnectionPref);
    coder.field("backend", source.backend);
    coder.field("uvcCaptureFormatSelection", source.uvcCaptureFormatSelection);
    coder.field("captureFormatSelection", source.captureFormatSelection);
    coder.field("ajaCaptureLinkArrangement", source.ajaCaptureLinkArrangement);
    coder.field("audioChannelMapFlat", source.audioChannelMapFlat);
    coder.field("fullGateEnabled", source.fullGateEnabled);
    coder.field("fullGateHudLeft", source.fullGateHudLeft);
    coder.field("fullGateHudRight", source.fullGateHudRight);
    coder.field("fullGateHudTop", source.fullGateHudTop);
    coder.field("fullGateHudBottom", source.fullGateHudBottom);
    coder.field("metadata", source.metadata);
    coder.field("autoRecordTriggerMode", source.autoRecordTriggerMode);
    coder.field("recordFlagPreset", source.recordFlagPreset);
    coder.field("customRecordFlagMask", source.customRecordFlagMask);
    coder.field("customRecordFlagMaskAxis", source.customRecordFlagMaskAxis);
    coder.lenient("autoRecordStopImmediately", source.autoRecordStopImmediately);
    coder.lenient("autoRecordStopDelaySeconds", source.autoRecordStopDelaySeconds);
    coder.lenient("recordFlagPacketDropoutPolicy", source.recordFlagPacketDropoutPolicy);
    coder.lenient("recordFlagOutageResumePolicy", source.recordFlagOutageResumePolicy);
    coder.field("hudRecDisplayStyle", source.hudRecDisplayStyle);
    coder.field("hudRecROIMode", source.hudRecROIMode);
    coder.field("hudRecROILeft", source.hudRecROILeft);
    coder.field("hudRecROIRight", source.hudRecROIRight);
    coder.field("hudRecROITop", source.hudRecROITop);
    coder.field("hudRecROIBottom", source.hudRecROIBottom);
    coder.field("hudRecROILockedSignature", source.hudRecROILockedSignature);
    coder.field("volume", source.volume);
    coder.field("muted", source.muted);
    coder.field("audioRecOnly", source.audioRecOnly);
    coder.field("audioStbyOnly", source.audioStbyOnly);
    coder.field("inputColorSpace", source.inputColorSpace);
    coder.field("acesLiveMonitoring", source.acesLiveMonitoring);
    coder.field("signalInterpretation", source.signalInterpretation);
    coder.field("automaticSignalFallback", source.automaticSignalFallback);
    coder.field("autoFillFromSDI", source.autoFillFromSDI);
    coder.field("fullGatePreviewEnabled", source.fullGatePreviewEnabled);
    coder.field("lutPath", source.lutPath);
    coder.field("lutApplyToRecording", source.lutApplyToRecording);
    coder.field("lutStrength", source.lutStrength);
    coder.field("cdlEnabled", source.cdlEnabled);
    coder.field("cdlSlope", source.cdlSlope);
    coder.field("cdlOffset", source.cdlOffset);
    coder.field("cdlPower", source.cdlPower);
    coder.field("cdlSaturation", source.cdlSaturation);
    coder.field("cdlAmount", source.cdlAmount);
    coder.field("cdlProcessingStyle", source.cdlProcessingStyle);
    coder.field("cdlApplyToRecording", source.cdlApplyToRecording);
    coder.field("advancedColorEnabled", source.advancedColorEnabled);
    coder.field("advancedColorGraphData", source.advancedColorGraphData);
    coder.field("advancedColorApplyToRecording", source.advancedColorApplyToRecording);
    coder.field("lutBookmarkData", source.lutBookmarkData);
    coder.field("lutBypassMaster", source.lutBypassMaster);
    coder.field("audioSourceIDHex", source.audioSourceIDHex);
    coder.field("audioSourceDeviceUID", source.audioSourceDeviceUID);
    coder.field("externalAudioDeviceUID", source.externalAudioDeviceUID);
    coder.field("captureAudioInputSource", source.captureAudioInputSource);
    coder.field("deviceUID", source.deviceUID);
    coder.field("deviceName", source.deviceName);
    coder.field("overlayEnabled", source.overlayEnabled);
    coder.field("overlayShowCenterCross", source.overlayShowCenterCross);
    coder.field("overlayGridMode", source.overlayGridMode);
    coder.field("overlayLetterboxRatio", source.overlayLetterboxRatio);
    coder.field("overlayRotation", source.overlayRotation);
    coder.field("overlayFlipH", source.overlayFlipH);
    coder.field("overlayFlipV", source.overlayFlipV);
    coder.field("overlayMetadataPinned", source.overlayMetadataPinned);
    coder.field("overlayMetadataStrip", source.overlayMetadataStrip);
    coder.field("overlayApplyToRecording", source.overlayApplyToRecording);
    coder.field("overlayScale", source.overlayScale);
    coder.field("overlayAutoDetectFrame", source.overlayAutoDetectFrame);
    coder.field("cdlLift", source.cdlLift);
    forEachSourceCompositeField(source, field);
    coder.field("compositeApplyToRecording", source.compositeApplyToRecording);
    forEachCompositeMaskField(source, field);
    coder.field("previewDisplayMode", source.previewDisplayMode);
    coder.field("monitorAssistMode", source.monitorAssistMode);
    coder.field("falseColorOpacity", source.falseColorOpacity);
    coder.field("falseColorIgnoreLook", source.falseColorIgnoreLook);
    coder.field("zebraIRE", source.zebraIRE);
    coder.field("peakThreshold", source.peakThreshold);
    coder.field("peakColor", source.peakColor);
}

// The few values that are landed while they are read; missing members have already taken their
// defaults, which every rule leaves as they are.
void normaliseAfterReading(SavedSource& source) {
    if (!DeckLinkCaptureConnector::isExact(source.inputConnectionPref)) {
        source.inputConnectionPref = 0;
    }
    if (source.ajaCaptureLinkArrangement < 0 || source.ajaCaptureLinkArrangement > 2) {
        source.ajaCaptureLinkArrangement = 0;
    }
    source.autoRecordStopDelaySeconds =
        AutoRecordStopDelayPolicy::landingForStoredValue(source.autoRecordStopDelaySeconds);
    source.falseColorOpacity = MonitorAssistScalarPolicy::falseColorOpacity(source.falseColorOpacity);
    source.zebraIRE = MonitorAssistScalarPolicy::zebraIRE(source.zebraIRE);
    source.peakThreshold = MonitorAssistScalarPolicy::peakThreshold(source.peakThreshold);
}

} // namespace

std::string SavedSource::deviceIDHexText(std::int64_t deviceID) {
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<std::uint64_t>(deviceID));
    return text;
}

QMExpected<QMJSON, SavedRecordEncodingError>
SettingsJSONCoding<SavedSource>::encode(const SavedSource& self) {
    saved_record_json::Writer writer("");
    visitSavedSource(writer, self);
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    return std::move(writer.object());
}

QMExpected<SavedSource, SavedRecordDecodingError>
SettingsJSONCoding<SavedSource>::decode(const QMJSON& json) {
    if (!json.is_object()) {
        return QMUnexpected(SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, ""});
    }
    SavedSource source;
    // Older records lack these two members; they read as the values of that time, not as the
    // construction defaults.
    source.recordFlagPreset = SavedSource::missingRecordFlagPreset;
    source.customRecordFlagMaskAxis = SavedSource::missingCustomRecordFlagMaskAxis;
    saved_record_json::Reader reader(json, "");
    visitSavedSource(reader, source);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    normaliseAfterReading(source);
    return source;
}
