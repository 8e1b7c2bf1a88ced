#pragma once
// The viewer overlay switches (ViewerOverlayPrefs) as the configuration document keeps them: the
// three displays as their raw numbers and the two indicator switches. The record-flag indicator is
// always restored on: assigning false stores true, and apply() sets the live switch on whatever was
// decoded.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Shared/SettingsJSONCoding.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Viewer/ViewerOverlayPrefs.h>
#include <cstdint>

class SavedOverlayPrefs {
public:
    std::int64_t timecode = 2;
    std::int64_t vuMeter = 2;
    std::int64_t infoTags = 2;
    bool showRecording = true;

    SavedOverlayPrefs() = default;
    // The displays as raw numbers, showRecording copied, showRecordFlag true.
    explicit SavedOverlayPrefs(const ViewerOverlayPrefs& prefs);

    bool showRecordFlag() const { return showRecordFlag_; }
    // Whatever is asked, true is stored.
    void setShowRecordFlag(bool /*requested*/) { showRecordFlag_ = true; }

    // Numbers outside 0...2 become always; the live record-flag indicator is switched on.
    void apply(ViewerOverlayPrefs& prefs) const;

    friend bool operator==(const SavedOverlayPrefs&, const SavedOverlayPrefs&) = default;

    friend struct SettingsJSONCoding<SavedOverlayPrefs>;

private:
    bool showRecordFlag_ = true;
};
