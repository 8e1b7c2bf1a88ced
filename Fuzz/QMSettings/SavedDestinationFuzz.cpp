// Saved destinations and saved audio tracks from arbitrary bytes: decoding never throws or crashes,
// a decoded destination is already normalised, and whatever decodes writes and reads back equal.
#include "Audio/AudioJSON.h"
#include "Destination/DestinationJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Audio/SavedAudioTrack.h>
#include <QMSettings/Destination/SavedDestination.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto track = fromJSON<SavedAudioTrack>(*json)) {
        const auto again = fromJSON<SavedAudioTrack>(toJSON(*track));
        if (!again || !(*again == *track)) {
            std::abort();
        }
    }
    if (const auto destination = fromJSON<SavedDestination>(*json)) {
        if (destination->eraseExisting || destination->writeCCValue() ||
            destination->fileTypeOverrideValue() != "auto" ||
            (destination->classicLoop && destination->classicCreateNewFileAtDuration)) {
            std::abort();
        }
        const auto encoded = toJSON(*destination);
        if (!encoded) {
            return 0;
        }
        const auto again = fromJSON<SavedDestination>(*encoded);
        if (!again || !again->colorSpaceFieldPresent) {
            std::abort();
        }
        SavedDestination expected = *destination;
        expected.colorSpaceFieldPresent = true;
        if (!(*again == expected)) {
            std::abort();
        }
    }
    return 0;
}
