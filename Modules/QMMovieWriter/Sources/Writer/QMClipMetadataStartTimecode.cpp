#include <QMMovieWriter/Writer/QMClipMetadataStartTimecode.h>
#include <string>

namespace QMClipMetadata {

std::optional<QMClipMetadataDictionary>
dictionaryByOverridingExactStartTimecode(const QMClipMetadataDictionary* metadata,
                                         std::string_view timecode) {
    QMClipMetadataDictionary result = metadata != nullptr ? *metadata : QMClipMetadataDictionary{};
    const std::string key = std::string(QM_METADATA_KEY_PREFIX) + ".startTimecode";
    if (timecode.empty()) {
        result.erase(key);
    } else {
        result.insert_or_assign(key, QMPropertyListValue(timecode));
    }
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

} // namespace QMClipMetadata
