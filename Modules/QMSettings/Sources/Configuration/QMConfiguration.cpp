#include "Source/SavedSourceJSON.h"

#include <QMSettings/Configuration/QMConfiguration.h>
#include <utility>

QMConfiguration::QMConfiguration(QMDate savedAt_, std::string name_, std::vector<SavedSource> sources_,
                                 std::vector<SavedDestination> destinations_, std::string viewerLayout_,
                                 std::string gangMode_, SavedOverlayPrefs overlayPrefs_, SavedSlate slate_,
                                 std::optional<ScreenplaySceneList> sceneList_, bool showSidebar_,
                                 bool showInspector_, bool showSlateStrip_, bool showLiveToolsPanel_,
                                 bool showSystemDashboard_, std::string selectedSidebarTab_,
                                 std::string primarySourceIDHex_, double primarySplitRatio_,
                                 double viewerZoom_, bool hudOcrEnabled_)
    : savedAt(savedAt_), name(std::move(name_)), sources(std::move(sources_)),
      destinations(std::move(destinations_)), viewerLayout(std::move(viewerLayout_)),
      gangMode(std::move(gangMode_)), overlayPrefs(std::move(overlayPrefs_)), slate(std::move(slate_)),
      sceneList(std::move(sceneList_)), showSidebar(showSidebar_), showInspector(showInspector_),
      showSlateStrip(showSlateStrip_), showLiveToolsPanel(showLiveToolsPanel_),
      showSystemDashboard(showSystemDashboard_), selectedSidebarTab(std::move(selectedSidebarTab_)),
      primarySourceIDHex(std::move(primarySourceIDHex_)), primarySplitRatio(primarySplitRatio_),
      viewerZoom(viewerZoom_), hudOcrEnabled(hudOcrEnabled_) {}

namespace {

// A record's own coding path below the document's member.
std::string nestedPath(const std::string& outer, const std::string& inner) {
    return inner.empty() ? outer : outer + "." + inner;
}

template <class Record>
QMExpected<QMJSON, SavedRecordEncodingError> encodeRecords(const std::vector<Record>& records,
                                                           const std::string& key) {
    QMJSON array = QMJSON::array();
    for (std::size_t index = 0; index < records.size(); ++index) {
        auto encoded = records[index].toJSON();
        if (!encoded) {
            return QMUnexpected(SavedRecordEncodingError{
                nestedPath(saved_record_json::indexPath(key, index), encoded.error().codingPath)});
        }
        array.push_back(std::move(encoded).value());
    }
    return array;
}

} // namespace

QMExpected<QMJSON, SavedRecordEncodingError> QMConfiguration::toJSON() const {
    saved_record_json::Writer writer("");
    writer.write("schemaVersion", schemaVersion);
    writer.write("savedAt", savedAt.secondsSinceReferenceDate());
    writer.write("name", name);
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    auto encodedSources = encodeRecords(sources, "sources");
    if (!encodedSources) {
        return QMUnexpected(encodedSources.error());
    }
    auto encodedDestinations = encodeRecords(destinations, "destinations");
    if (!encodedDestinations) {
        return QMUnexpected(encodedDestinations.error());
    }
    writer.write("viewerLayout", viewerLayout);
    writer.write("gangMode", gangMode);
    writer.write("showSidebar", showSidebar);
    writer.write("showInspector", showInspector);
    writer.write("showSlateStrip", showSlateStrip);
    writer.write("showLiveToolsPanel", showLiveToolsPanel);
    writer.write("showSystemDashboard", showSystemDashboard);
    writer.write("selectedSidebarTab", selectedSidebarTab);
    writer.write("primarySourceIDHex", primarySourceIDHex);
    writer.write("primarySplitRatio", primarySplitRatio);
    writer.write("viewerZoom", viewerZoom);
    writer.write("hudOcrEnabled", hudOcrEnabled);
    writer.write("viewerVerticalMode", viewerVerticalMode);
    writer.write("masterLUTEnabled", masterLUTEnabled);
    writer.write("masterLUTPath", masterLUTPath);
    writer.write("masterLUTStrength", masterLUTStrength);
    writer.write("masterLUTApplyToRecording", masterLUTApplyToRecording);
    writer.write("masterLUTBookmarkData", masterLUTBookmarkData);
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    QMJSON object = std::move(writer.object());
    object["sources"] = std::move(encodedSources).value();
    object["destinations"] = std::move(encodedDestinations).value();
    object["overlayPrefs"] = overlayPrefs.toJSON();
    object["slate"] = slate.toJSON();
    if (sceneList) {
        object["sceneList"] = sceneList->toJSON();
    }
    if (nleDeliveryProjectSettings) {
        object["nleDeliveryProjectSettings"] = nleDeliveryProjectSettings->toJSON();
    }
    if (cloudDeliveryProjectSettings) {
        object["cloudDeliveryProjectSettings"] = cloudDeliveryProjectSettings->toJSON();
    }
    return object;
}
