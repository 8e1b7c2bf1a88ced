#pragma once
// The saved configuration document: everything needed to bring a recording setup back (sources,
// destinations, viewer layout and gang mode, overlay preferences, slate, scene list, panel flags,
// primary source and split, viewer zoom, HUD text recognition, vertical viewer mode, master LUT and
// the project's NLE and cloud delivery settings). Every named configuration and the session
// autosave is one such document in one JSON file.
// JSON: one object whose member names are the field names; the four optional fields are left out
// when they hold nothing (never null) and "schemaVersion" is always written. Decoding migrates
// documents of versions 1 to 8 to version 9 (bringing the naming tokens of versions 1 to 4, which
// were never checked, to the form that version 9 reads back); a newer version is kept as read (the
// storage policy refuses it before decoding). Counts, sizes and ranges are checked by the storage policy, not
// here. Texts of layout, gang mode, sidebar tab and vertical mode are kept verbatim; the view model maps
// them. A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMSettings/Configuration/QMConfigurationDecodingError.h>
#include <QMSettings/Configuration/StartupAutosaveRestoreResult.h>
#include <QMSettings/Delivery/CloudDeliveryProjectSettings.h>
#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <QMSettings/Destination/SavedDestination.h>
#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <QMSettings/Slate/SavedSlate.h>
#include <QMSettings/Source/SavedSource.h>
#include <QMSettings/Viewer/SavedOverlayPrefs.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct QMConfiguration {
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::int64_t currentSchemaVersion = 9;
    static constexpr std::int64_t oldestReadableSchemaVersion = 1;

    /* 0 */ std::int64_t schemaVersion = currentSchemaVersion;
    /* 1 */ QMDate savedAt{};
    /* 2 */ std::string name{};
    // One per capture input, in source-list order.
    /* 3 */ std::vector<SavedSource> sources{};
    /* 4 */ std::vector<SavedDestination> destinations{};
    /* 5 */ std::string viewerLayout{};
    /* 6 */ std::string gangMode{};
    /* 7 */ SavedOverlayPrefs overlayPrefs{};
    /* 8 */ SavedSlate slate{};
    /* 9 */ std::optional<ScreenplaySceneList> sceneList{};
    /* 10 */ bool showSidebar = true;
    /* 11 */ bool showInspector = false;
    /* 12 */ bool showSlateStrip = true;
    /* 13 */ bool showLiveToolsPanel = true;
    /* 14 */ bool showSystemDashboard = true;
    /* 15 */ std::string selectedSidebarTab = "sources";
    // The primary source's run-time device identifier as 16 lower-case hexadecimal digits; empty
    // for none.
    /* 16 */ std::string primarySourceIDHex{};
    /* 17 */ double primarySplitRatio = 0.75;
    /* 18 */ double viewerZoom = 1.0;
    /* 19 */ bool hudOcrEnabled = true;
    /* 20 */ std::string viewerVerticalMode = "off";
    /* 21 */ bool masterLUTEnabled = true;
    /* 22 */ std::string masterLUTPath{};
    /* 23 */ double masterLUTStrength = 1.0;
    /* 24 */ bool masterLUTApplyToRecording = false;
    // Security-scoped bookmark of the master LUT file.
    /* 25 */ std::optional<Bytes> masterLUTBookmarkData{};
    /* 26 */ std::optional<NLEDeliveryProjectSettings> nleDeliveryProjectSettings{};
    /* 27 */ std::optional<CloudDeliveryProjectSettings> cloudDeliveryProjectSettings{};

    // Every field at its default; savedAt at the reference date and every required text empty.
    QMConfiguration() = default;
    // Fields 1 to 19; schemaVersion is 9 and fields 20 to 27 keep their defaults (callers assign
    // them afterwards).
    QMConfiguration(QMDate savedAt, std::string name, std::vector<SavedSource> sources,
                    std::vector<SavedDestination> destinations, std::string viewerLayout,
                    std::string gangMode, SavedOverlayPrefs overlayPrefs, SavedSlate slate,
                    std::optional<ScreenplaySceneList> sceneList, bool showSidebar, bool showInspector,
                    bool showSlateStrip, bool showLiveToolsPanel, bool showSystemDashboard,
                    std::string selectedSidebarTab, std::string primarySourceIDHex, double primarySplitRatio,
                    double viewerZoom, bool hudOcrEnabled);

    friend bool operator==(const QMConfiguration&, const QMConfiguration&) = default;
};

// The start-up restore of the session autosave hands back this document.
using StartupAutosaveRestoreResultOfConfiguration = StartupAutosaveRestoreResult<QMConfiguration>;
