#pragma once
// The viewer's overlay switches: when the timecode badge, the audio meters and the information tags
// are drawn, and whether the recording and the camera record-flag indications show. The
// configuration saves them (as saved overlay preferences).
// The record-flag indication cannot be switched off once a value exists: setShowRecordFlag always
// leaves it on. Creating a value with all five fields (as restoring a saved one does) stores them
// unchanged.
// A plain value: copy it freely; any thread.

#include <QMSettings/Viewer/OverlayDisplay.h>
#include <cstddef>
#include <functional>

class ViewerOverlayPrefs {
public:
    ViewerOverlayPrefs() = default;
    ViewerOverlayPrefs(OverlayDisplay timecodeDisplay, OverlayDisplay vuMeterDisplay,
                       OverlayDisplay infoTagsDisplay, bool showsRecording, bool showsRecordFlag)
        : timecode(timecodeDisplay), vuMeter(vuMeterDisplay), infoTags(infoTagsDisplay),
          showRecording(showsRecording), showRecordFlag_(showsRecordFlag) {}

    // These four change freely.
    OverlayDisplay timecode = OverlayDisplay::always;
    OverlayDisplay vuMeter = OverlayDisplay::always;
    OverlayDisplay infoTags = OverlayDisplay::always;
    bool showRecording = true;

    bool showRecordFlag() const { return showRecordFlag_; }
    // Whatever is asked, the indication is on afterwards.
    void setShowRecordFlag(bool /*requested*/) { showRecordFlag_ = true; }

    friend bool operator==(const ViewerOverlayPrefs&, const ViewerOverlayPrefs&) = default;

private:
    bool showRecordFlag_ = true;
};

template <> struct std::hash<ViewerOverlayPrefs> {
    std::size_t operator()(const ViewerOverlayPrefs& prefs) const noexcept;
};
