#pragma once
// The steps that bring a decoded configuration document of an older schema version up to the
// current one, and the naming-token check of versions 5 and later. Internal to the document
// decoder; pure functions on a value owned by the caller; any thread.

#include <QMSettings/Configuration/QMConfiguration.h>

namespace qm_configuration_migration {

// Whether every naming token of every destination can be restored and every per-mode key is a
// slate mode.
bool destinationNamingTokensAreRestorable(const std::vector<SavedDestination>& destinations);

// Version 1 stored no explicit colour-space choice: derive it from the stored text.
void deriveDestinationColorSpaceFlags(std::vector<SavedDestination>& destinations);
// Before version 3 clip metadata had no camera values, so their edit guards guard nothing.
void clearLegacyOrphanedValueGuards(std::vector<SavedSource>& sources);
// Before version 3 a source without destinations recorded to every enabled destination.
void assignEnabledDestinationsToUnroutedSources(std::vector<SavedSource>& sources,
                                                const std::vector<SavedDestination>& destinations);
// Before version 4 custom record-flag masks were always DBB register masks.
void setDBBRecordFlagMaskAxis(std::vector<SavedSource>& sources);

// Before version 5 naming tokens were not checked, yet the current version refuses a document whose
// name format or per-mode tokens cannot be restored. Each is brought to what restoring makes of it,
// so that the document reads back once written: a token of unknown kind and a key that names no
// slate mode are dropped (restoring skips them), and a token whose format its kind does not know
// becomes the saved form of the token restored with the default format. The fixed name format is
// left as it is: the storage check refuses it at every version.
void restoreLegacyNamingTokens(std::vector<SavedDestination>& destinations);

// Applies the steps for `version` (1 to 9) in order and sets the current version.
void migrate(QMConfiguration& configuration, std::int64_t version);

} // namespace qm_configuration_migration
