#include <QMSettings/Recording/CameraRecordTransportReceipt.h>

namespace {

constexpr std::string_view kStatusKeyPrefix = "source.camera_rec.";

bool isAnyOf(RecordFlagPreset preset, RecordFlagPreset first, RecordFlagPreset second) {
    return preset == first || preset == second;
}

} // namespace

CameraRecordTransportReceipt
CameraRecordTransportReceipt::fromDictionary(const QMPropertyListValue::Dictionary& dictionary) {
    CameraRecordTransportReceipt receipt;
    if (const auto route = dictionary.find("packetRoute"); route != dictionary.end()) {
        if (const std::string* text = route->second.stringValue()) {
            receipt.packetRoute = PacketRoute::fromRawValue(*text).value_or(PacketRoute::unknown);
        }
    }
    if (const auto userBits = dictionary.find("userBitsObserved"); userBits != dictionary.end()) {
        receipt.userBitsObserved = userBits->second.boolValue().value_or(false);
    }
    return receipt;
}

std::string CameraRecordTransportReceipt::statusKey(Camera camera, bool hasSignal,
                                                    AutoRecordTriggerMode trigger,
                                                    RecordFlagPreset preset) const {
    const auto key = [](std::string_view suffix) {
        return std::string(kStatusKeyPrefix) + std::string(suffix);
    };
    if (!hasSignal) {
        return key("inactive");
    }
    if (trigger == AutoRecordTriggerMode::hudRec) {
        return key("hud_rec");
    }
    // Neither timecode run nor a diagnostic-only record flag consults the packet route, so the
    // operator is pointed at the preset that does.
    if (trigger == AutoRecordTriggerMode::hdmiTimecodeRun || preset == RecordFlagPreset::diagnosticOnly) {
        return key("preset");
    }
    if (camera == Camera::vRaptorX) {
        // This camera's record state travels in the timecode user bits, not in the status packet.
        if (isAnyOf(preset, RecordFlagPreset::auto_, RecordFlagPreset::timecodeFlag)) {
            return key(userBitsObserved ? "red_observed" : "red_waiting");
        }
        return key("preset");
    }
    if (isAnyOf(preset, RecordFlagPreset::auto_, RecordFlagPreset::cameraStatusPacket)) {
        if (packetRoute == PacketRoute::ready) {
            return key(camera == Camera::alexa35 ? "arri_ready" : "sony_unverified");
        }
        return key(packetRoute.rawValue());
    }
    return key("preset");
}
