#include "QMConfigurationMigration.h"

#include <QMMediaTypes/VideoColorSpace.h>
#include <QMSettings/Naming/NamingToken.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <QMSettings/Slate/SlateMode.h>

namespace qm_configuration_migration {

namespace {

bool allRestorable(const std::vector<SavedNamingToken>& tokens) {
    for (const SavedNamingToken& token : tokens) {
        if (!NamingToken::isRestorable(token)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool destinationNamingTokensAreRestorable(const std::vector<SavedDestination>& destinations) {
    for (const SavedDestination& destination : destinations) {
        if (!allRestorable(destination.nameFormat)) {
            return false;
        }
        if (destination.fixedNameFormat && !allRestorable(*destination.fixedNameFormat)) {
            return false;
        }
        for (const auto& [mode, tokens] : destination.userSetupTokensByMode) {
            if (!SlateMode::fromRawValue(mode) || !allRestorable(tokens)) {
                return false;
            }
        }
    }
    return true;
}

void restoreLegacyNamingTokens(std::vector<SavedDestination>& destinations) {
    const auto restore = [](std::vector<SavedNamingToken>& tokens) {
        std::erase_if(tokens, [](const SavedNamingToken& token) { return !NamingToken::from(token); });
        for (SavedNamingToken& token : tokens) {
            if (!NamingToken::isRestorable(token)) {
                token = NamingToken::from(token)->toSaved();
            }
        }
    };
    for (SavedDestination& destination : destinations) {
        restore(destination.nameFormat);
        std::erase_if(destination.userSetupTokensByMode,
                      [](const auto& entry) { return !SlateMode::fromRawValue(entry.first); });
        for (auto& [mode, tokens] : destination.userSetupTokensByMode) {
            restore(tokens);
        }
    }
}

void deriveDestinationColorSpaceFlags(std::vector<SavedDestination>& destinations) {
    for (SavedDestination& destination : destinations) {
        if (!destination.colorSpaceFieldPresent) {
            destination.colorSpace = std::string(VideoColorSpace(VideoColorSpace::followInput).rawValue());
            destination.colorSpaceExplicit = false;
            continue;
        }
        const std::optional<VideoColorSpace> space = VideoColorSpace::fromRawValue(destination.colorSpace);
        destination.colorSpaceExplicit =
            space && *space != VideoColorSpace::rec709 && *space != VideoColorSpace::followInput;
    }
}

void clearLegacyOrphanedValueGuards(std::vector<SavedSource>& sources) {
    for (SavedSource& source : sources) {
        if (!source.metadata.v3ValueFieldsPresent) {
            source.metadata.clearLegacyOrphanedValueGuards();
        }
    }
}

void assignEnabledDestinationsToUnroutedSources(std::vector<SavedSource>& sources,
                                                const std::vector<SavedDestination>& destinations) {
    std::vector<std::string> enabledIDs;
    for (const SavedDestination& destination : destinations) {
        if (destination.isEnabled) {
            enabledIDs.push_back(destination.id);
        }
    }
    for (SavedSource& source : sources) {
        if (source.destinationIDs.empty()) {
            source.destinationIDs = enabledIDs;
        }
    }
}

void setDBBRecordFlagMaskAxis(std::vector<SavedSource>& sources) {
    const std::string dbb(RecordFlagCustomMaskAxis(RecordFlagCustomMaskAxis::dbbRegister).rawValue());
    for (SavedSource& source : sources) {
        source.customRecordFlagMaskAxis = dbb;
    }
}

void migrate(QMConfiguration& configuration, std::int64_t version) {
    if (version == 1) {
        deriveDestinationColorSpaceFlags(configuration.destinations);
    }
    clearLegacyOrphanedValueGuards(configuration.sources);
    if (version <= 2) {
        assignEnabledDestinationsToUnroutedSources(configuration.sources, configuration.destinations);
    }
    if (version <= 3) {
        setDBBRecordFlagMaskAxis(configuration.sources);
    }
    if (version <= 4) {
        restoreLegacyNamingTokens(configuration.destinations);
    }
    configuration.schemaVersion = QMConfiguration::currentSchemaVersion;
}

} // namespace qm_configuration_migration
