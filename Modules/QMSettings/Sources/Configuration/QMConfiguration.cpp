#include "Configuration/ConfigurationJSON.h"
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
        auto encoded = toJSON(records[index]);
        if (!encoded) {
            return QMUnexpected(SavedRecordEncodingError{
                nestedPath(saved_record_json::indexPath(key, index), encoded.error().codingPath)});
        }
        array.push_back(std::move(encoded).value());
    }
    return array;
}

} // namespace

QMExpected<QMJSON, SavedRecordEncodingError>
SettingsJSONCoding<QMConfiguration>::encode(const QMConfiguration& self) {
    saved_record_json::Writer writer("");
    writer.write("schemaVersion", self.schemaVersion);
    writer.write("savedAt", self.savedAt.secondsSinceReferenceDate());
    writer.write("name", self.name);
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    auto encodedSources = encodeRecords(self.sources, "sources");
    if (!encodedSources) {
        return QMUnexpected(encodedSources.error());
    }
    auto encodedDestinations = encodeRecords(self.destinations, "destinations");
    if (!encodedDestinations) {
        return QMUnexpected(encodedDestinations.error());
    }
    writer.write("viewerLayout", self.viewerLayout);
    writer.write("gangMode", self.gangMode);
    writer.write("showSidebar", self.showSidebar);
    writer.write("showInspector", self.showInspector);
    writer.write("showSlateStrip", self.showSlateStrip);
    writer.write("showLiveToolsPanel", self.showLiveToolsPanel);
    writer.write("showSystemDashboard", self.showSystemDashboard);
    writer.write("selectedSidebarTab", self.selectedSidebarTab);
    writer.write("primarySourceIDHex", self.primarySourceIDHex);
    writer.write("primarySplitRatio", self.primarySplitRatio);
    writer.write("viewerZoom", self.viewerZoom);
    writer.write("hudOcrEnabled", self.hudOcrEnabled);
    writer.write("viewerVerticalMode", self.viewerVerticalMode);
    writer.write("masterLUTEnabled", self.masterLUTEnabled);
    writer.write("masterLUTPath", self.masterLUTPath);
    writer.write("masterLUTStrength", self.masterLUTStrength);
    writer.write("masterLUTApplyToRecording", self.masterLUTApplyToRecording);
    writer.write("masterLUTBookmarkData", self.masterLUTBookmarkData);
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    QMJSON object = std::move(writer.object());
    object["sources"] = std::move(encodedSources).value();
    object["destinations"] = std::move(encodedDestinations).value();
    object["overlayPrefs"] = toJSON(self.overlayPrefs);
    object["slate"] = toJSON(self.slate);
    if (self.sceneList) {
        object["sceneList"] = toJSON(*self.sceneList);
    }
    if (self.nleDeliveryProjectSettings) {
        object["nleDeliveryProjectSettings"] = toJSON(*self.nleDeliveryProjectSettings);
    }
    if (self.cloudDeliveryProjectSettings) {
        object["cloudDeliveryProjectSettings"] = toJSON(*self.cloudDeliveryProjectSettings);
    }
    return object;
}
