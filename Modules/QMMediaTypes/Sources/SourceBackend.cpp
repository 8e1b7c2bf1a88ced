#include <QMMediaTypes/SourceBackend.h>

namespace {

// Only the SDI cards carry the camera's own signals (record state, timecode, audio routing) and
// have outputs; network and USB feeds are plain pictures.
bool isSDICard(SourceBackend backend) {
    return backend == SourceBackend::deckLink || backend == SourceBackend::aja;
}

} // namespace

std::string_view SourceBackend::displayName() const {
    switch (value_) {
    case deckLink:
        return "DeckLink";
    case aja:
        return "AJA";
    case uvc:
        return "UVC / AVFoundation";
    case ndi:
        return "NDI";
    }
    return {};
}

bool SourceBackend::supportsIntrinsicCameraRecord() const {
    return isSDICard(*this);
}
bool SourceBackend::supportsHUDRecordTrigger() const {
    return isSDICard(*this);
}
bool SourceBackend::supportsCapturePreRecord() const {
    return value_ == deckLink;
}
bool SourceBackend::supportsEmbeddedTimecode() const {
    return isSDICard(*this);
}
bool SourceBackend::supportsAudioRouteOverride() const {
    return isSDICard(*this);
}
bool SourceBackend::supportsSignalInterpretationOverride() const {
    return isSDICard(*this);
}
bool SourceBackend::supportsAudioPhaseInvert() const {
    return isSDICard(*this);
}
bool SourceBackend::supportsHardwareOutput() const {
    return isSDICard(*this);
}
bool SourceBackend::reportsCaptureFrameCounts() const {
    return isSDICard(*this);
}
