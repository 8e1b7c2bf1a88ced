// Decodes the bytes as a recording preset file. A decoded document must be valid, must encode
// (unless the indented form outgrows the size limit) and must decode from its encoding unchanged.
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto document =
        RecordingConfigurationPresetCodec::decode(std::span<const std::uint8_t>(data, size));
    if (!document) {
        (void)document.error().errorDescription();
        return 0;
    }
    if (!document->validate() || document->schemaVersion() != 3) {
        __builtin_trap();
    }
    const auto bytes = RecordingConfigurationPresetCodec::encode(document.value());
    if (!bytes) {
        const auto* error = bytes.error().presetError();
        if (error == nullptr || error->kind() != RecordingConfigurationPresetError::Kind::documentTooLarge) {
            __builtin_trap();
        }
        return 0;
    }
    const auto again = RecordingConfigurationPresetCodec::decode(bytes.value());
    if (!again || !(again.value() == document.value())) {
        __builtin_trap();
    }
    return 0;
}
