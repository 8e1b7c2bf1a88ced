#include "Naming/NamingJSON.h"

#include <QMSettings/Naming/FilenameTemplatePresetStore.h>
#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <algorithm>
#include <set>
#include <utility>

namespace {

using Error = FilenameTemplatePresetError;
template <class T> using Result = QMExpected<T, Error>;

constexpr std::int64_t kVersion = 1;

QMUnexpected<Error> failure(Error error) {
    return QMUnexpected<Error>(error);
}

// One preset as stored.
struct StoredPreset {
    QMUUID id;
    std::string name;
    std::vector<SavedNamingToken> tokens;
    std::string templateText;
};

struct Document {
    std::int64_t version = kVersion;
    std::vector<StoredPreset> presets;
};

std::string validNameText(std::string_view name) {
    return std::string(naming_unicode::trimmingWhiteSpaceAndNewlines(name));
}

Result<std::string> validName(std::string_view name) {
    std::string trimmed = validNameText(name);
    if (!NamingRulesBridge::nonempty(trimmed)) {
        return failure(Error::blankName);
    }
    return trimmed;
}

bool hasContent(const std::vector<NamingToken>& tokens) {
    return NamingRulesBridge::nonempty(
        naming_unicode::trimmingWhiteSpaceAndNewlines(NamingToken::templateString(tokens)));
}

// Case and diacritics folded away, so that "Take", "take" and "Také" share one key.
std::string nameKey(std::string_view name) {
    return naming_unicode::foldedForComparison(name);
}

bool sameName(std::string_view a, std::string_view b) {
    return NamingRulesBridge::equal(nameKey(a), nameKey(b));
}

bool matches(std::string_view templateText, const std::vector<NamingToken>& tokens) {
    return NamingRulesBridge::equal(NamingToken::templateString(NamingToken::parseTemplate(templateText)),
                                    NamingToken::templateString(tokens));
}

bool hasOnlyKeys(const QMJSON& object, const std::set<std::string>& allowed) {
    std::vector<std::string> keys;
    keys.reserve(object.size());
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return NamingRulesBridge::keysAllowed(keys, allowed);
}

bool isArrayOfObjects(const QMJSON* value) {
    return value != nullptr && value->is_array() &&
           std::all_of(value->begin(), value->end(), [](const QMJSON& item) { return item.is_object(); });
}

// The token of a saved form whose own saved form is the same; none otherwise.
std::optional<NamingToken> decode(const SavedNamingToken& saved) {
    auto token = NamingToken::from(saved);
    if (!token) {
        return std::nullopt;
    }
    const SavedNamingToken again = token->toSaved();
    if (!NamingRulesBridge::equal(again.kind, saved.kind) ||
        !NamingRulesBridge::optionalEqual(again.literal, saved.literal) ||
        !NamingRulesBridge::optionalEqual(again.counterFormat, saved.counterFormat) ||
        !NamingRulesBridge::optionalEqual(again.timecodeFormat, saved.timecodeFormat)) {
        return std::nullopt;
    }
    return token;
}

std::optional<std::vector<NamingToken>> decodeAll(const std::vector<SavedNamingToken>& saved) {
    std::vector<NamingToken> tokens;
    tokens.reserve(saved.size());
    for (const SavedNamingToken& item : saved) {
        auto token = decode(item);
        if (!token) {
            return std::nullopt;
        }
        tokens.push_back(std::move(*token));
    }
    return tokens;
}

// A required text member; none when missing or of another type.
std::optional<std::string> requiredText(const QMJSON& object, std::string_view key) {
    const QMJSON* value = qm_settings_json::member(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

// An optional text member: absent (or null) is none; false when present with another type.
bool optionalText(const QMJSON& object, std::string_view key, std::optional<std::string>& out) {
    const QMJSON* value = qm_settings_json::member(object, key);
    if (value == nullptr || value->is_null()) {
        out.reset();
        return true;
    }
    if (!value->is_string()) {
        return false;
    }
    out = value->get<std::string>();
    return true;
}

std::optional<SavedNamingToken> decodeSavedToken(const QMJSON& object) {
    SavedNamingToken saved;
    auto kind = requiredText(object, "kind");
    if (!kind || !optionalText(object, "literal", saved.literal) ||
        !optionalText(object, "counterFormat", saved.counterFormat) ||
        !optionalText(object, "timecodeFormat", saved.timecodeFormat)) {
        return std::nullopt;
    }
    saved.kind = std::move(*kind);
    return saved;
}

std::optional<StoredPreset> decodePreset(const QMJSON& object) {
    const auto id = requiredText(object, "id");
    auto name = requiredText(object, "name");
    auto templateText = requiredText(object, "templateText");
    const QMJSON* tokens = qm_settings_json::member(object, "tokens");
    if (!id || !name || !templateText || tokens == nullptr || !tokens->is_array()) {
        return std::nullopt;
    }
    const auto uuid = QMUUID::fromString(*id);
    if (!uuid) {
        return std::nullopt;
    }
    StoredPreset preset{*uuid, std::move(*name), {}, std::move(*templateText)};
    for (const QMJSON& token : *tokens) {
        auto saved = decodeSavedToken(token);
        if (!saved) {
            return std::nullopt;
        }
        preset.tokens.push_back(std::move(*saved));
    }
    return preset;
}

// Invariants 1 to 6 of every stored preset, in order.
bool presetsAreValid(const std::vector<StoredPreset>& presets) {
    std::set<QMUUID> ids;
    std::set<std::string> nameKeys;
    for (const StoredPreset& preset : presets) {
        if (!ids.insert(preset.id).second) {
            return false;
        }
        if (!NamingRulesBridge::nonempty(validNameText(preset.name)) ||
            !NamingRulesBridge::equal(validNameText(preset.name), preset.name)) {
            return false;
        }
        // Keys are kept composed, so set membership is the bridge's equality of name keys.
        if (!nameKeys.insert(naming_unicode::nfc(nameKey(preset.name))).second) {
            return false;
        }
        const auto tokens = decodeAll(preset.tokens);
        if (!tokens || !hasContent(*tokens) || !matches(preset.templateText, *tokens)) {
            return false;
        }
    }
    return true;
}

QMJSON encodedDocument(const Document& document) {
    QMJSON presets = QMJSON::array();
    for (const StoredPreset& preset : document.presets) {
        QMJSON tokens = QMJSON::array();
        for (const SavedNamingToken& token : preset.tokens) {
            tokens.push_back(toJSON(token));
        }
        presets.push_back(QMJSON{{"id", preset.id.uuidString()},
                                 {"name", preset.name},
                                 {"tokens", std::move(tokens)},
                                 {"templateText", preset.templateText}});
    }
    return QMJSON{{"version", document.version}, {"presets", std::move(presets)}};
}

// JSON holds only well-formed UTF-8; a text that is not is what makes the encoder fail.
bool encodable(const Document& document) {
    const auto valid = [](const std::optional<std::string>& text) {
        return !text || naming_unicode::isValidUTF8(*text);
    };
    return std::all_of(document.presets.begin(), document.presets.end(), [&](const StoredPreset& preset) {
        return naming_unicode::isValidUTF8(preset.name) && naming_unicode::isValidUTF8(preset.templateText) &&
               std::all_of(preset.tokens.begin(), preset.tokens.end(), [&](const SavedNamingToken& token) {
                   return naming_unicode::isValidUTF8(token.kind) && valid(token.literal) &&
                          valid(token.counterFormat) && valid(token.timecodeFormat);
               });
    });
}

Result<Document> read(const QMUserDefaults& defaults, std::string_view key) {
    const auto object = defaults.objectForKey(key);
    if (!object) {
        return Document{};
    }
    const auto* data = object->dataValue();
    if (data == nullptr || data->size() > FilenameTemplatePresetStore::maximumStoredBytes) {
        return failure(Error::corrupt);
    }
    const auto json =
        qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!json || !json->is_object()) {
        return failure(Error::corrupt);
    }
    const QMJSON& root = *json;
    const QMJSON* versionMember = qm_settings_json::member(root, "version");
    const auto version = qm_settings_json::readInt64(root, "version");
    if (versionMember == nullptr || versionMember->is_boolean() || !version) {
        return failure(Error::corrupt);
    }
    if (*version != kVersion) {
        return failure(Error::unsupportedVersion);
    }
    if (!hasOnlyKeys(root, {"version", "presets"})) {
        return failure(Error::corrupt);
    }
    const QMJSON* presets = qm_settings_json::member(root, "presets");
    if (!isArrayOfObjects(presets)) {
        return failure(Error::corrupt);
    }
    for (const QMJSON& preset : *presets) {
        if (!hasOnlyKeys(preset, {"id", "name", "tokens", "templateText"}) ||
            !isArrayOfObjects(qm_settings_json::member(preset, "tokens"))) {
            return failure(Error::corrupt);
        }
        for (const QMJSON& token : *qm_settings_json::member(preset, "tokens")) {
            if (!hasOnlyKeys(token, {"kind", "literal", "counterFormat", "timecodeFormat"})) {
                return failure(Error::corrupt);
            }
        }
    }
    Document document{*version, {}};
    for (const QMJSON& preset : *presets) {
        auto decoded = decodePreset(preset);
        if (!decoded) {
            return failure(Error::corrupt);
        }
        document.presets.push_back(std::move(*decoded));
    }
    if (!presetsAreValid(document.presets)) {
        return failure(Error::corrupt);
    }
    return document;
}

Result<void> write(QMUserDefaults& defaults, std::string_view key, const Document& document) {
    if (!encodable(document)) {
        return failure(Error::corrupt);
    }
    const auto text = qm_settings_json::dumpCompact(encodedDocument(document));
    if (!text || text->size() > FilenameTemplatePresetStore::maximumStoredBytes) {
        return failure(Error::corrupt);
    }
    if (!defaults.set(QMPropertyListValue(QMPropertyListValue::Data(text->begin(), text->end())), key)) {
        return failure(Error::corrupt);
    }
    return {};
}

std::vector<StoredPreset>::iterator findPreset(Document& document, const QMUUID& id) {
    return std::find_if(document.presets.begin(), document.presets.end(),
                        [&](const StoredPreset& preset) { return preset.id == id; });
}

} // namespace

FilenameTemplatePresetStore::FilenameTemplatePresetStore(std::shared_ptr<QMUserDefaults> defaults,
                                                         std::string key)
    : defaults_(std::move(defaults)), key_(std::move(key)) {}

FilenameTemplatePresetStore::Result<std::vector<FilenameTemplatePreset>>
FilenameTemplatePresetStore::list() const {
    auto document = read(*defaults_, key_);
    if (!document) {
        return failure(document.error());
    }
    std::vector<FilenameTemplatePreset> presets;
    presets.reserve(document->presets.size());
    for (StoredPreset& stored : document->presets) {
        auto tokens = decodeAll(stored.tokens);
        if (!tokens) {
            return failure(Error::corrupt);
        }
        presets.push_back(
            {stored.id, std::move(stored.name), std::move(*tokens), std::move(stored.templateText)});
    }
    return presets;
}

FilenameTemplatePresetStore::Result<FilenameTemplatePreset>
FilenameTemplatePresetStore::saveAs(std::string_view name, std::vector<NamingToken> tokens,
                                    std::optional<std::string> templateText) const {
    auto trimmedName = validName(name);
    if (!trimmedName) {
        return failure(trimmedName.error());
    }
    if (!hasContent(tokens)) {
        return failure(Error::emptyFormat);
    }
    std::string text = templateText ? std::move(*templateText) : NamingToken::templateString(tokens);
    if (!matches(text, tokens)) {
        return failure(Error::corrupt);
    }
    auto document = read(*defaults_, key_);
    if (!document) {
        return failure(document.error());
    }
    for (const StoredPreset& stored : document->presets) {
        if (sameName(stored.name, *trimmedName)) {
            return failure(Error::duplicateName);
        }
    }
    StoredPreset stored{QMUUID::random(), *trimmedName, {}, text};
    for (const NamingToken& token : tokens) {
        stored.tokens.push_back(token.toSaved());
    }
    const QMUUID id = stored.id;
    document->presets.push_back(std::move(stored));
    if (auto written = write(*defaults_, key_, *document); !written) {
        return failure(written.error());
    }
    return FilenameTemplatePreset{id, std::move(*trimmedName), std::move(tokens), std::move(text)};
}

FilenameTemplatePresetStore::Result<std::vector<NamingToken>>
FilenameTemplatePresetStore::load(const QMUUID& id) const {
    auto presets = list();
    if (!presets) {
        return failure(presets.error());
    }
    for (FilenameTemplatePreset& preset : *presets) {
        if (preset.id == id) {
            return std::move(preset.tokens);
        }
    }
    return failure(Error::notFound);
}

FilenameTemplatePresetStore::Result<void>
FilenameTemplatePresetStore::rename(const QMUUID& id, std::string_view newName) const {
    auto trimmedName = validName(newName);
    if (!trimmedName) {
        return failure(trimmedName.error());
    }
    auto document = read(*defaults_, key_);
    if (!document) {
        return failure(document.error());
    }
    const auto preset = findPreset(*document, id);
    if (preset == document->presets.end()) {
        return failure(Error::notFound);
    }
    for (const StoredPreset& other : document->presets) {
        if (other.id != id && sameName(other.name, *trimmedName)) {
            return failure(Error::duplicateName);
        }
    }
    preset->name = std::move(*trimmedName);
    return write(*defaults_, key_, *document);
}

FilenameTemplatePresetStore::Result<void> FilenameTemplatePresetStore::delete_(const QMUUID& id) const {
    auto document = read(*defaults_, key_);
    if (!document) {
        return failure(document.error());
    }
    const auto preset = findPreset(*document, id);
    if (preset == document->presets.end()) {
        return failure(Error::notFound);
    }
    document->presets.erase(preset);
    return write(*defaults_, key_, *document);
}
