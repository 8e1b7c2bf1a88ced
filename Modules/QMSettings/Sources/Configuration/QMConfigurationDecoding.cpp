#include "Configuration/ConfigurationJSON.h"
#include "QMConfigurationMigration.h"
#include "Source/SavedSourceJSON.h"

#include <QMSettings/Configuration/QMConfiguration.h>
#include <utility>

namespace {

using Kind = SavedRecordDecodingError::Kind;

QMUnexpected<QMConfigurationDecodingError> failure(QMConfigurationDecodingError::Reason reason) {
    return QMUnexpected(QMConfigurationDecodingError{std::move(reason)});
}

std::string nestedPath(const std::string& outer, const std::string& inner) {
    return inner.empty() ? outer : outer + "." + inner;
}

SavedRecordDecodingError fromSceneListError(const ScreenplaySceneListDecodingError& error) {
    Kind kind = Kind::dataCorrupted;
    switch (error.reason) {
    case ScreenplaySceneListDecodingError::Reason::keyNotFound:
        kind = Kind::keyNotFound;
        break;
    case ScreenplaySceneListDecodingError::Reason::valueNotFound:
        kind = Kind::valueNotFound;
        break;
    case ScreenplaySceneListDecodingError::Reason::typeMismatch:
        kind = Kind::typeMismatch;
        break;
    case ScreenplaySceneListDecodingError::Reason::dataCorrupted:
        break;
    }
    return {kind, nestedPath("sceneList", error.path)};
}

// The delivery settings readers already carry the document's member in their path.
SavedRecordDecodingError fromClipRecordError(const ClipRecordDecodingError& error) {
    Kind kind = Kind::dataCorrupted;
    switch (error.kind) {
    case ClipRecordDecodingError::Kind::keyNotFound:
        kind = Kind::keyNotFound;
        break;
    case ClipRecordDecodingError::Kind::typeMismatch:
        kind = Kind::typeMismatch;
        break;
    case ClipRecordDecodingError::Kind::dataCorrupted:
        break;
    }
    return {kind, error.codingPath};
}

// The member's value when present and not null; a required one that is missing or null fails.
std::optional<SavedRecordDecodingError> requiredMember(const QMJSON& object, const char* key,
                                                       const QMJSON*& out) {
    out = qm_settings_json::member(object, key);
    if (out == nullptr) {
        return SavedRecordDecodingError{Kind::keyNotFound, key};
    }
    if (out->is_null()) {
        return SavedRecordDecodingError{Kind::valueNotFound, key};
    }
    return std::nullopt;
}

const QMJSON* optionalMember(const QMJSON& object, const char* key) {
    const QMJSON* value = qm_settings_json::member(object, key);
    return value == nullptr || value->is_null() ? nullptr : value;
}

// Decodes each element with its record's reader; an element's failure carries its index.
template <class Record, class Error, class Decode>
QMExpected<std::vector<Record>, QMConfigurationDecodingError>
decodeRecords(const QMJSON& array, const std::string& key, Decode decode,
              void (*prefix)(Error&, const std::string&)) {
    if (!array.is_array()) {
        return failure(SavedRecordDecodingError{Kind::typeMismatch, key});
    }
    std::vector<Record> records;
    records.reserve(array.size());
    for (std::size_t index = 0; index < array.size(); ++index) {
        const std::string path = saved_record_json::indexPath(key, index);
        if (array[index].is_null()) {
            return failure(SavedRecordDecodingError{Kind::valueNotFound, path});
        }
        auto decoded = decode(array[index]);
        if (!decoded) {
            Error error = decoded.error();
            prefix(error, path);
            return failure(std::move(error));
        }
        records.push_back(std::move(decoded).value());
    }
    return records;
}

void prefixRecordError(SavedRecordDecodingError& error, const std::string& path) {
    error.codingPath = nestedPath(path, error.codingPath);
}

void prefixDestinationError(SavedDestinationDecodingError& error, const std::string& path) {
    error.coding.codingPath = nestedPath(path, error.coding.codingPath);
}

} // namespace

QMExpected<QMConfiguration, QMConfigurationDecodingError>
SettingsJSONCoding<QMConfiguration>::decode(const QMJSON& json,
                                            const SavedDestination::LocalizationLookup& localize) {
    if (!json.is_object()) {
        return failure(SavedRecordDecodingError{Kind::typeMismatch, ""});
    }
    QMConfiguration configuration;

    // Required members, in table order.
    const QMJSON* value = nullptr;
    if (auto error = requiredMember(json, "savedAt", value)) {
        return failure(*error);
    }
    if (!value->is_number()) {
        return failure(SavedRecordDecodingError{Kind::typeMismatch, "savedAt"});
    }
    configuration.savedAt = QMDate::fromSecondsSinceReferenceDate(value->get<double>());

    saved_record_json::Reader reader(json, "");
    reader.required("name", configuration.name);
    if (reader.error()) {
        return failure(*reader.error());
    }

    if (auto error = requiredMember(json, "sources", value)) {
        return failure(*error);
    }
    auto sources = decodeRecords<SavedSource, SavedRecordDecodingError>(
        *value, "sources", [](const QMJSON& element) { return fromJSON<SavedSource>(element); },
        &prefixRecordError);
    if (!sources) {
        return QMUnexpected(sources.error());
    }
    configuration.sources = std::move(sources).value();

    if (auto error = requiredMember(json, "destinations", value)) {
        return failure(*error);
    }
    auto destinations = decodeRecords<SavedDestination, SavedDestinationDecodingError>(
        *value, "destinations",
        [&localize](const QMJSON& element) { return fromJSON<SavedDestination>(element, localize); },
        &prefixDestinationError);
    if (!destinations) {
        return QMUnexpected(destinations.error());
    }
    configuration.destinations = std::move(destinations).value();

    reader.required("viewerLayout", configuration.viewerLayout);
    reader.required("gangMode", configuration.gangMode);
    if (reader.error()) {
        return failure(*reader.error());
    }

    if (auto error = requiredMember(json, "overlayPrefs", value)) {
        return failure(*error);
    }
    auto overlayPrefs = fromJSON<SavedOverlayPrefs>(*value);
    if (!overlayPrefs) {
        SavedRecordDecodingError error = overlayPrefs.error();
        prefixRecordError(error, "overlayPrefs");
        return failure(std::move(error));
    }
    configuration.overlayPrefs = std::move(overlayPrefs).value();

    // Optional members, in table order.
    if (const QMJSON* slate = optionalMember(json, "slate")) {
        auto decoded = fromJSON<SavedSlate>(*slate);
        if (!decoded) {
            SavedRecordDecodingError error = decoded.error();
            prefixRecordError(error, "slate");
            return failure(std::move(error));
        }
        configuration.slate = std::move(decoded).value();
    }
    if (const QMJSON* sceneList = optionalMember(json, "sceneList")) {
        auto decoded = fromJSON<ScreenplaySceneList>(*sceneList);
        if (!decoded) {
            return failure(fromSceneListError(decoded.error()));
        }
        configuration.sceneList = std::move(decoded).value();
    }
    reader.field("showSidebar", configuration.showSidebar);
    reader.field("showInspector", configuration.showInspector);
    reader.field("showSlateStrip", configuration.showSlateStrip);
    reader.field("showLiveToolsPanel", configuration.showLiveToolsPanel);
    reader.field("showSystemDashboard", configuration.showSystemDashboard);
    reader.field("selectedSidebarTab", configuration.selectedSidebarTab);
    reader.field("primarySourceIDHex", configuration.primarySourceIDHex);
    reader.field("primarySplitRatio", configuration.primarySplitRatio);
    reader.field("viewerZoom", configuration.viewerZoom);
    reader.field("hudOcrEnabled", configuration.hudOcrEnabled);
    reader.field("viewerVerticalMode", configuration.viewerVerticalMode);
    reader.field("masterLUTEnabled", configuration.masterLUTEnabled);
    reader.field("masterLUTPath", configuration.masterLUTPath);
    reader.field("masterLUTStrength", configuration.masterLUTStrength);
    reader.field("masterLUTApplyToRecording", configuration.masterLUTApplyToRecording);
    reader.field("masterLUTBookmarkData", configuration.masterLUTBookmarkData);
    if (reader.error()) {
        return failure(*reader.error());
    }
    if (const QMJSON* nle = optionalMember(json, "nleDeliveryProjectSettings")) {
        auto decoded = fromJSON<NLEDeliveryProjectSettings>(*nle, "nleDeliveryProjectSettings");
        if (!decoded) {
            return failure(fromClipRecordError(decoded.error()));
        }
        configuration.nleDeliveryProjectSettings = std::move(decoded).value();
    }

    // Delivery settings are checked as they would be before storing; their errors pass through.
    if (configuration.nleDeliveryProjectSettings) {
        auto valid = configuration.nleDeliveryProjectSettings->validateForStorage();
        if (!valid) {
            return failure(valid.error());
        }
    }
    if (const QMJSON* cloud = optionalMember(json, "cloudDeliveryProjectSettings")) {
        auto decoded = fromJSON<CloudDeliveryProjectSettings>(*cloud, "cloudDeliveryProjectSettings");
        if (!decoded) {
            return failure(fromClipRecordError(decoded.error()));
        }
        configuration.cloudDeliveryProjectSettings = std::move(decoded).value();
        auto valid = configuration.cloudDeliveryProjectSettings->validateForStorage();
        if (!valid) {
            return failure(valid.error());
        }
    }

    // The version is read last: what it decides needs the whole document.
    std::optional<std::int64_t> version;
    reader.field("schemaVersion", version);
    if (reader.error()) {
        return failure(*reader.error());
    }
    const std::int64_t effectiveVersion = version.value_or(QMConfiguration::oldestReadableSchemaVersion);
    if (effectiveVersion < QMConfiguration::oldestReadableSchemaVersion) {
        return failure(QMConfigurationStorageError::schemaVersionBelowReadableFloor(effectiveVersion));
    }
    if (effectiveVersion > QMConfiguration::currentSchemaVersion) {
        // Kept exactly as read; the storage policy refuses such a file before it gets here.
        configuration.schemaVersion = effectiveVersion;
        return configuration;
    }
    if (effectiveVersion >= 5 &&
        !qm_configuration_migration::destinationNamingTokensAreRestorable(configuration.destinations)) {
        return failure(QMConfigurationStorageError::invalidDocument());
    }
    qm_configuration_migration::migrate(configuration, effectiveVersion);
    return configuration;
}
