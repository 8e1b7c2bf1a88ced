#include <QMCodec/QMCodecEncoderRegistry.h>
#include <QMSettings/Destination/AVPresetEncoderProbe.h>

namespace AVPresetEncoderProbe {

namespace {

// ASCII lower-casing is enough: no other letter lower-cases into the ASCII of "dnx" or "avid".
std::string lowercased(std::string text) {
    for (char& character : text) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

bool listsDNxEncoder(const std::optional<std::vector<EncoderListEntry>>& encoders) {
    if (!encoders) {
        return false;
    }
    for (const EncoderListEntry& entry : *encoders) {
        const std::string name = lowercased(entry.displayName.value_or(std::string()));
        if (name.find("dnx") != std::string::npos || name.find("avid") != std::string::npos) {
            return true;
        }
        if (entry.codecType && *entry.codecType == dnxCodecType) {
            return true;
        }
    }
    return false;
}

std::optional<std::vector<EncoderListEntry>> platformEncoderList() {
    std::vector<EncoderListEntry> entries;
    for (QMCodecVideoEncoder& encoder : QMCodecVideoEncoders()) {
        entries.push_back(EncoderListEntry{std::move(encoder.displayName), std::nullopt});
    }
    return entries;
}

} // namespace AVPresetEncoderProbe
