#include "Naming/NamingJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMFoundation/QMPreferences.h>
#include <QMSettings/Configuration/ConfigurationPersistenceFolderFormats.h>
#include <QMSettings/Naming/NamingToken.h>

namespace qm_configuration_persistence {

std::optional<std::string> encodeFolderFormats(const FolderNamingPersistenceSnapshot& snapshot) {
    QMJSON object = QMJSON::object();
    for (const auto& [mode, tokens] : snapshot.formats) {
        QMJSON array = QMJSON::array();
        for (const NamingToken& token : tokens) {
            array.push_back(toJSON(token.toSaved()));
        }
        object[std::string(mode.rawValue())] = std::move(array);
    }
    auto text = qm_settings_json::dumpCompact(object);
    if (!text) {
        return std::nullopt;
    }
    return std::move(text).value();
}

FolderNamingPersistenceSnapshot::Formats decodeFolderFormats(const std::vector<std::uint8_t>& data) {
    FolderNamingPersistenceSnapshot::Formats formats;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    auto parsed = qm_settings_json::parse(text);
    if (!parsed || !parsed->is_object()) {
        return formats;
    }
    // Every value must be an array of saved tokens, or the whole value does not decode.
    std::vector<std::pair<std::string, std::vector<SavedNamingToken>>> decoded;
    for (const auto& [key, value] : parsed->items()) {
        if (!value.is_array()) {
            return formats;
        }
        std::vector<SavedNamingToken> saved;
        for (const QMJSON& element : value) {
            auto token = fromJSON<SavedNamingToken>(element);
            if (!token) {
                return formats;
            }
            saved.push_back(std::move(*token));
        }
        decoded.emplace_back(key, std::move(saved));
    }
    for (const auto& [key, saved] : decoded) {
        const auto mode = SlateMode::fromRawValue(key);
        if (!mode) {
            continue;
        }
        std::vector<NamingToken> tokens;
        for (const SavedNamingToken& token : saved) {
            if (auto restored = NamingToken::from(token)) {
                tokens.push_back(std::move(*restored));
            }
        }
        if (!saved.empty() && tokens.empty()) {
            continue;
        }
        formats.insert_or_assign(*mode, std::move(tokens));
    }
    return formats;
}

bool storeFolderFormats(const FolderNamingPersistenceSnapshot& snapshot) {
    const auto encoded = encodeFolderFormats(snapshot);
    if (!encoded) {
        return false;
    }
    QMPreferences::current()->setData(std::vector<std::uint8_t>(encoded->begin(), encoded->end()),
                                      folderFormatsDefaultsKey);
    return true;
}

FolderNamingPersistenceSnapshot::Formats
loadFolderFormats(const std::optional<FolderNamingPersistenceSnapshot>& pendingSnapshot) {
    if (pendingSnapshot) {
        return pendingSnapshot->formats;
    }
    const auto stored = QMPreferences::current()->dataForKey(folderFormatsDefaultsKey);
    if (!stored) {
        return {};
    }
    return decodeFolderFormats(*stored);
}

} // namespace qm_configuration_persistence
