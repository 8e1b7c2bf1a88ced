#include <QMMediaTypes/QMMockSourceIdentity.h>
#include <QMSettings/Source/Source.h>

bool Source::isMockSource() const {
    return QMMockSourceIdentity::isMock(id);
}

bool Source::analogAudioInputAvailable() const {
    return analogAudioInputChannelCount > 0 &&
           analogAudioInputConnector != CaptureAnalogAudioConnector::unavailable;
}

AudioMonitorMode Source::resolvedAudioMonitorMode() const {
    return AudioMonitorMode::resolve(muted, audioRecOnly, audioStbyOnly);
}

void Source::applyAudioMonitorMode(AudioMonitorMode mode) {
    muted = mode == AudioMonitorMode::muted;
    audioRecOnly = mode == AudioMonitorMode::recordOnly;
    audioStbyOnly = mode == AudioMonitorMode::standbyOnly;
}

void Source::normalizeAudioMonitorMode() {
    applyAudioMonitorMode(resolvedAudioMonitorMode());
}

void Source::setAudioPhaseInvert(bool invert) {
    audioPhaseInvert.value_ = invert;
    // Checked after storing, on every assignment: a source whose backend cannot invert never keeps
    // the flag, whatever a restored configuration or a view asked for.
    if (!backend.supportsAudioPhaseInvert()) {
        audioPhaseInvert.value_ = false;
    }
}
