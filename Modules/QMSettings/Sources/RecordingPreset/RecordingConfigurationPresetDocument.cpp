#include "RecordingConfigurationPresetJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/Destination/VideoBitratePolicy.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace {

using Document = RecordingConfigurationPresetDocument;
using Error = RecordingConfigurationPresetError;
using Kind = SavedRecordDecodingError::Kind;

Error invalid(std::string_view reason) {
    return Error::invalidDocument(std::string(reason));
}

std::vector<QMUUID> sortedByCanonicalText(std::vector<QMUUID> identifiers) {
    std::sort(identifiers.begin(), identifiers.end(), [](const QMUUID& lhs, const QMUUID& rhs) {
        return recording_preset_text::canonicalUUIDText(lhs) < recording_preset_text::canonicalUUIDText(rhs);
    });
    return identifiers;
}

QMDate wholeSecondBelow(QMDate date) {
    // The offset between the two epochs is a whole number, so flooring either count is the same.
    return QMDate::fromSecondsSinceReferenceDate(std::floor(date.secondsSinceReferenceDate()));
}

} // namespace

bool RecordingConfigurationPresetDocument::isSupportedCreationDate(QMDate date) {
    const double seconds = date.secondsSinceReferenceDate();
    return std::isfinite(date.unixSeconds()) && seconds >= earliestCreationSeconds &&
           seconds <= latestCreationSeconds;
}

QMExpected<RecordingConfigurationPresetDocument, Error> RecordingConfigurationPresetDocument::make(
    const QMUUID& id, std::string_view name, QMDate createdAt,
    std::vector<RecordingConfigurationPresetSource> sources,
    std::vector<RecordingConfigurationPresetDestination> destinations) {
    Document document;
    document.schemaVersion_ = currentSchemaVersion;
    document.id_ = id;
    document.name_ = std::string(naming_unicode::trimmingWhiteSpaceAndNewlines(name));
    if (!isSupportedCreationDate(createdAt)) {
        return QMUnexpected(invalid(dateRangeFailure));
    }
    document.createdAt_ = wholeSecondBelow(createdAt);
    document.sources_ = std::move(sources);
    document.destinations_ = std::move(destinations);
    if (auto checked = document.validate(); !checked) {
        return QMUnexpected(checked.error());
    }
    return document;
}

QMExpected<RecordingConfigurationPresetDocument, Error>
RecordingConfigurationPresetDocument::capture(std::string_view name, const std::vector<Source>& sources,
                                              const std::vector<Destination>& destinations, const QMUUID& id,
                                              QMDate createdAt) {
    std::vector<RecordingConfigurationPresetSource> capturedSources;
    capturedSources.reserve(sources.size());
    for (const Source& source : sources) {
        capturedSources.emplace_back(source);
    }
    std::vector<RecordingConfigurationPresetDestination> capturedDestinations;
    capturedDestinations.reserve(destinations.size());
    for (const Destination& destination : destinations) {
        capturedDestinations.emplace_back(destination);
    }
    return make(id, name, createdAt, std::move(capturedSources), std::move(capturedDestinations));
}

QMExpected<void, Error> RecordingConfigurationPresetDocument::validate() const {
    if (schemaVersion_ != currentSchemaVersion) {
        return QMUnexpected(Error::unsupportedSchema(schemaVersion_));
    }
    if (!isSupportedCreationDate(createdAt_)) {
        return QMUnexpected(invalid(dateRangeFailure));
    }
    // Not trimmed here: a stored name of spaces only is still a name.
    if (name_.empty() || !recording_preset_json::fitsCharacters(name_, maximumNameCharacters)) {
        return QMUnexpected(invalid(nameFailure));
    }
    if (sources_.empty() && destinations_.empty()) {
        return QMUnexpected(invalid(emptyFailure));
    }
    if (sources_.size() > maximumSources || destinations_.size() > maximumDestinations) {
        return QMUnexpected(invalid(countFailure));
    }

    using Identity = RecordingConfigurationPresetSourceIdentity;
    std::unordered_set<Identity::DocumentIdentityKey, Identity::DocumentIdentityKeyHash> seenSources;
    for (const RecordingConfigurationPresetSource& source : sources_) {
        if (auto checked = source.validate(); !checked) {
            return checked;
        }
        auto key = source.identity.documentIdentityKey();
        if (!key) {
            return QMUnexpected(key.error());
        }
        if (!seenSources.insert(std::move(key.value())).second) {
            return QMUnexpected(invalid(std::string(duplicateSourcePrefix) + source.identity.displayName));
        }
    }

    std::set<QMUUID> seenDestinations;
    for (const RecordingConfigurationPresetDestination& destination : destinations_) {
        if (auto checked = destination.validate(); !checked) {
            return checked;
        }
        if (!seenDestinations.insert(destination.destinationID).second) {
            return QMUnexpected(invalid(std::string(duplicateDestinationPrefix) +
                                        recording_preset_text::canonicalUUIDText(destination.destinationID)));
        }
    }

    for (const RecordingConfigurationPresetSource& source : sources_) {
        for (const QMUUID& identifier : source.settings.destinationIDs) {
            if (!seenDestinations.contains(identifier)) {
                return QMUnexpected(invalid(std::string(unknownDestinationPrefix) +
                                            source.identity.displayName +
                                            std::string(unknownDestinationSuffix)));
            }
        }
    }
    return {};
}

QMExpected<RecordingConfigurationPresetDocument, Error>
RecordingConfigurationPresetDocument::copyRebindingDestinations(
    const std::map<QMUUID, Destination>& rebinding, const QMUUID& id, std::string_view name,
    QMDate createdAt) const {
    if (!isSupportedCreationDate(createdAt)) {
        return QMUnexpected(invalid(dateRangeFailure));
    }
    std::set<QMUUID> stored;
    for (const RecordingConfigurationPresetDestination& destination : destinations_) {
        stored.insert(destination.destinationID);
    }
    std::set<QMUUID> liveTargets;
    for (const auto& [storedID, live] : rebinding) {
        if (!stored.contains(storedID)) {
            return QMUnexpected(invalid(rebindUnknownFailure));
        }
    }
    for (const auto& [storedID, live] : rebinding) {
        if (!liveTargets.insert(live.id).second) {
            return QMUnexpected(invalid(rebindCollisionFailure));
        }
    }

    std::vector<RecordingConfigurationPresetDestination> destinations;
    destinations.reserve(destinations_.size());
    for (const RecordingConfigurationPresetDestination& destination : destinations_) {
        const auto found = rebinding.find(destination.destinationID);
        if (found == rebinding.end()) {
            destinations.push_back(destination);
        } else {
            destinations.emplace_back(found->second.id, found->second.name, destination.settings);
        }
    }

    std::vector<RecordingConfigurationPresetSource> sources;
    sources.reserve(sources_.size());
    for (const RecordingConfigurationPresetSource& source : sources_) {
        RecordingConfigurationPresetSource rebound = source;
        for (QMUUID& identifier : rebound.settings.destinationIDs) {
            if (const auto found = rebinding.find(identifier); found != rebinding.end()) {
                identifier = found->second.id;
            }
        }
        // Repeats stay: the validation refuses them.
        rebound.settings.destinationIDs = sortedByCanonicalText(std::move(rebound.settings.destinationIDs));
        sources.push_back(std::move(rebound));
    }
    return make(id, name, createdAt, std::move(sources), std::move(destinations));
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetDocument>::encode(
    const RecordingConfigurationPresetDocument& self) {
    QMJSON sourceList = QMJSON::array();
    for (const RecordingConfigurationPresetSource& source : self.sources_) {
        sourceList.push_back(toJSON(source));
    }
    QMJSON destinationList = QMJSON::array();
    for (const RecordingConfigurationPresetDestination& destination : self.destinations_) {
        destinationList.push_back(toJSON(destination));
    }
    QMJSON object = QMJSON::object();
    object["schemaVersion"] = self.schemaVersion_;
    object["id"] = recording_preset_text::canonicalUUIDText(self.id_);
    object["name"] = self.name_;
    object["createdAt"] = self.iso8601Text(self.createdAt_).value_or("");
    object["sources"] = std::move(sourceList);
    object["destinations"] = std::move(destinationList);
    return object;
}

QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetFailure>
SettingsJSONCoding<RecordingConfigurationPresetDocument>::decode(
    const QMJSON& value, const AudioTrackConfig::LocalizationLookup& localize) {
    const auto refuse = [](auto error) {
        return QMUnexpected(RecordingConfigurationPresetFailure(std::move(error)));
    };
    if (!value.is_object()) {
        return refuse(SavedRecordDecodingError{Kind::typeMismatch, ""});
    }
    Document document;
    std::int64_t version = 0;
    {
        saved_record_json::Reader reader(value, "");
        reader.required("schemaVersion", version);
        if (reader.error()) {
            return refuse(*reader.error());
        }
    }
    if (version < RecordingConfigurationPresetDocument::oldestReadableSchemaVersion ||
        version > RecordingConfigurationPresetDocument::currentSchemaVersion) {
        return refuse(Error::unsupportedSchema(version));
    }

    auto identifier = recording_preset_json::requiredUUID(value, "id", "");
    if (!identifier) {
        return refuse(identifier.error());
    }
    document.id_ = *identifier;
    std::string dateText;
    {
        saved_record_json::Reader reader(value, "");
        reader.required("name", document.name_);
        reader.required("createdAt", dateText);
        if (reader.error()) {
            return refuse(*reader.error());
        }
    }
    const auto createdAt = RecordingConfigurationPresetDocument::dateFromISO8601Text(dateText);
    if (!createdAt) {
        return refuse(SavedRecordDecodingError{Kind::dataCorrupted, "createdAt"});
    }
    document.createdAt_ = *createdAt;

    auto sourceList = recording_preset_json::requiredArray(value, "sources", "");
    if (!sourceList) {
        return refuse(sourceList.error());
    }
    for (std::size_t index = 0; index < (*sourceList)->size(); ++index) {
        auto source = fromJSON<RecordingConfigurationPresetSource>(
            (**sourceList)[index], saved_record_json::indexPath("sources", index));
        if (!source) {
            return refuse(source.error());
        }
        // Masks of files before schema 3 were always register masks, whatever the axis says.
        if (version <= 2) {
            source->settings.automation.customRecordFlagMaskAxis = "dbb";
        }
        document.sources_.push_back(std::move(source.value()));
    }

    auto destinationList = recording_preset_json::requiredArray(value, "destinations", "");
    if (!destinationList) {
        return refuse(destinationList.error());
    }
    for (std::size_t index = 0; index < (*destinationList)->size(); ++index) {
        auto destination = fromJSON<RecordingConfigurationPresetDestination>(
            (**destinationList)[index], saved_record_json::indexPath("destinations", index), localize);
        if (!destination) {
            return QMUnexpected(destination.error());
        }
        document.destinations_.push_back(std::move(destination.value()));
    }
    for (RecordingConfigurationPresetDestination& destination : document.destinations_) {
        if (version >= 2 && !destination.settings.audioEncodingFieldsPresent) {
            return refuse(invalid(RecordingConfigurationPresetDocument::missingAudioEncodingFailure));
        }
        destination.settings.audioEncodingFieldsPresent = true;
        destination.settings.manualBitrateMbps =
            VideoBitratePolicy::normalizingPersistedManualMbps(destination.settings.manualBitrateMbps);
    }

    document.schemaVersion_ = RecordingConfigurationPresetDocument::currentSchemaVersion;
    if (auto checked = document.validate(); !checked) {
        return refuse(checked.error());
    }
    return document;
}
