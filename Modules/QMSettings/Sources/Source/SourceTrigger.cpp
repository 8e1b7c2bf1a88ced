#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <QMSettings/Source/Source.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>

std::optional<HUDRecROIRect> Source::hudRecROI() const {
    return SourceVisualScalarPolicy::hudRecROI(hudRecROILeft, hudRecROIRight, hudRecROITop, hudRecROIBottom);
}

double Source::cameraFollowStopDelaySeconds() const {
    if (autoRecordStopImmediately) {
        return 0.0;
    }
    // The stored delay is read as a stored value: out of range is replaced by the default, not clamped.
    return AutoRecordStopDelayPolicy::landingForStoredValue(autoRecordStopDelaySeconds);
}

bool Source::hasCameraFollowStop() const {
    if (!backend.supportsIntrinsicCameraRecord()) {
        return false;
    }
    return autoRecordTriggerMode != AutoRecordTriggerMode::recordFlag ||
           recordFlagPreset != RecordFlagPreset::diagnosticOnly;
}

bool Source::usesRecordFlagPacketDropoutPolicy() const {
    return backend.supportsIntrinsicCameraRecord() &&
           autoRecordTriggerMode == AutoRecordTriggerMode::recordFlag &&
           recordFlagPreset == RecordFlagPreset::auto_;
}

double Source::recordFlagPacketDropoutGraceSeconds() const {
    return RecordFlagPacketDropoutPolicy::graceSeconds(cameraFollowStopDelaySeconds());
}

std::string Source::customMaskDemotionNoticeKey() const {
    return deviceUID.empty() ? deviceName : deviceUID;
}

std::optional<CameraHUDOCRLayoutInputs> Source::hudOCRLayoutInputs(std::uint64_t captureGeneration,
                                                                   QMDate at) const {
    if (observedInputFormatForDisplay.empty()) {
        return std::nullopt;
    }
    // A camera model from metadata that has gone stale could belong to a camera no longer connected.
    std::optional<std::string> wireCameraModel;
    if (metadata.carriesFreshSDIWireMetadata(at)) {
        wireCameraModel = metadata.sdiAutoCameraModel;
    }
    return CameraHUDOCRLayoutInputs{std::move(wireCameraModel), observedInputFormatForDisplay,
                                    captureGeneration};
}
