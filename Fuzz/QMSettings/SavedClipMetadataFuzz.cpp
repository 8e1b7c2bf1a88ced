// Saved clip metadata from arbitrary bytes: decoding never throws or crashes, the validity test and
// the guard clearing take any record, and whatever decodes and can be written reads back equal.
#include "Shared/SettingsJSON.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Take/SavedClipMetadata.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    auto metadata = fromJSON<SavedClipMetadata>(*json, "metadata");
    if (!metadata) {
        (void)metadata.error().description();
        return 0;
    }
    if (metadata->userEditedCameraLabel && !metadata->cameraLabelLocked) {
        std::abort();
    }
    if (metadata->lensApertureKind && *metadata->lensApertureKind == LensApertureKind::unknown) {
        std::abort();
    }
    (void)metadata->hasValidV3PersistedValues();
    (void)metadata->confirmedFilenameReel();
    const auto encoded = toJSON(*metadata);
    if (encoded) {
        auto again = fromJSON<SavedClipMetadata>(*encoded);
        metadata->v3ValueFieldsPresent = true;
        if (!again || !(*again == *metadata)) {
            std::abort();
        }
    }
    metadata->clearLegacyOrphanedValueGuards();
    if (metadata->userEditedClipName || metadata->userEditedFPS || metadata->userEditedNDOpticalDensity) {
        std::abort();
    }
    return 0;
}
