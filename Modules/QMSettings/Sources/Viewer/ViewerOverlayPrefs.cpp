#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <QMSettings/Viewer/ViewerOverlayPrefs.h>

std::size_t std::hash<ViewerOverlayPrefs>::operator()(const ViewerOverlayPrefs& prefs) const noexcept {
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t value) { seed = QMDeviceKitHashing::combine(seed, value); };
    mix(std::hash<OverlayDisplay>{}(prefs.timecode));
    mix(std::hash<OverlayDisplay>{}(prefs.vuMeter));
    mix(std::hash<OverlayDisplay>{}(prefs.infoTags));
    mix(std::hash<bool>{}(prefs.showRecording));
    mix(std::hash<bool>{}(prefs.showRecordFlag()));
    return seed;
}
