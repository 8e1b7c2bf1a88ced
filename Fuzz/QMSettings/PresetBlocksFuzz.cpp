// Preset metadata and automation blocks from arbitrary bytes: reading never throws or crashes,
// whatever reads writes back to an equal block, and validation and landing accept any block.
#include "RecordingPreset/RecordingPresetJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/RecordingPreset/PresetAutomationBlock.h>
#include <QMSettings/RecordingPreset/PresetMetadataBlock.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto parsed = qm_settings_json::parse(bytes);
    if (!parsed) {
        return 0;
    }
    if (const auto metadata = fromJSON<RecordingConfigurationPresetMetadata>(*parsed)) {
        (void)metadata->validate();
        const auto again = fromJSON<RecordingConfigurationPresetMetadata>(toJSON(*metadata));
        if (!again || !(*again == *metadata)) {
            std::abort();
        }
        ClipMetadata live;
        metadata->apply(live);
    }
    if (const auto automation = fromJSON<RecordingConfigurationPresetAutomation>(*parsed)) {
        const auto again = fromJSON<RecordingConfigurationPresetAutomation>(toJSON(*automation));
        if (!again || !(*again == *automation)) {
            std::abort();
        }
        if (automation->validate()) {
            Source source{
                .id = 1, .deviceName = "Fuzz", .backend = SourceBackend::uvc, .displayName = "Fuzz"};
            (void)automation->apply(source);
        }
    }
    return 0;
}
