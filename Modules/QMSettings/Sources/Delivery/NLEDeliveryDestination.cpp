#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Delivery/DeliveryValidationUnicode.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/NLEDeliveryDestination.h>
#include <QMSettings/Delivery/NLEDeliveryIdentity.h>

namespace {

namespace unicode = delivery_validation_unicode;

constexpr std::size_t kMaximumTextBytes = 4096;
constexpr std::size_t kMaximumBookmarkBytes = 65536;

using ValidationResult = QMExpected<void, NLEDeliveryDestination::ValidationError>;

ValidationResult invalidDestination() {
    return QMUnexpected(NLEDeliveryDestination::ValidationError(NLEDeliveryError::invalidDestination()));
}

// Measured before it is scanned, so an oversized text is never walked scalar by scalar. Text that is
// not well-formed UTF-8 fails as well.
bool isStorableText(std::string_view text) {
    if (text.size() > kMaximumTextBytes) {
        return false;
    }
    return unicode::allScalars(text, [](char32_t scalar) { return scalar >= 0x20 && scalar != 0x7F; });
}

std::string_view orEmpty(const std::optional<std::string>& text) {
    return text ? std::string_view(*text) : std::string_view{};
}

bool isStorableBookmark(const std::optional<NLEDeliveryDestination::Bytes>& bookmark) {
    return !bookmark || bookmark->size() <= kMaximumBookmarkBytes;
}

// The path's extension as a file URL sees it: the part of the last path component (trailing
// solidi ignored) after its last full stop, when that stop is not the component's first character.
std::string_view pathExtension(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return component.substr(dot + 1);
}

bool equalsIgnoringASCIICase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        char c = text[index];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lowerCase[index]) {
            return false;
        }
    }
    return true;
}

// Split at every "/", keeping empty pieces; every piece must be a name.
bool isBinPath(std::string_view path) {
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view piece =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (piece.empty() || piece == "." || piece == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

// An absolute path already in standard form: no empty, "." or ".." component and no trailing
// solidus, so the folder it names is exactly the folder written into.
bool isStandardAbsolutePath(std::string_view path) {
    if (!path.starts_with('/')) {
        return false;
    }
    if (path == "/") {
        return true;
    }
    return isBinPath(path.substr(1));
}

} // namespace

std::string NLEDeliveryDestination::identity() const {
    std::vector<std::string> parts{std::string(kind.rawValue()), projectIdentifier,
                                   projectPath.value_or(std::string{}), binIdentifier};
    if (kind == NLEDeliveryTarget::avidMediaComposer &&
        avidDeliveryMode == NLEAvidDeliveryMode::preparedDelivery) {
        parts.emplace_back("preparedDelivery-v1");
        parts.push_back(avidOutputDirectoryPath.value_or(std::string{}));
        parts.push_back(avidOutputDirectoryIdentity
                            ? std::to_string(avidOutputDirectoryIdentity->device) + ":" +
                                  std::to_string(avidOutputDirectoryIdentity->inode)
                            : std::string{});
    }
    if (kind == NLEDeliveryTarget::finalCutPro && (eventNameTemplate || keywordTemplate)) {
        parts.emplace_back("fcp-naming-v1");
        parts.push_back(eventNameTemplate.value_or(std::string{}));
        parts.push_back(keywordTemplate.value_or(std::string{}));
        parts.push_back(keywordPrefix);
    }
    return NLEDeliveryIdentity::digest(parts);
}

void NLEDeliveryDestination::selectTarget(NLEDeliveryTarget target) {
    if (target == NLEDeliveryTarget::avidMediaComposer) {
        if (kind != NLEDeliveryTarget::avidMediaComposer || !avidDeliveryMode) {
            avidDeliveryMode = NLEAvidDeliveryMode::preparedDelivery;
        }
    }
    kind = target;
}

QMExpected<void, NLEDeliveryDestination::ValidationError>
NLEDeliveryDestination::validateStoredFields() const {
    const std::string_view texts[] = {
        projectIdentifier,
        orEmpty(projectPath),
        binIdentifier,
        displayName,
        keywordPrefix,
        orEmpty(avidOutputDirectoryPath),
        orEmpty(resolveApplicationPath),
        orEmpty(resolveOutputDirectoryPath),
        orEmpty(eventNameTemplate),
        orEmpty(keywordTemplate),
    };
    for (const std::string_view text : texts) {
        if (!isStorableText(text)) {
            return invalidDestination();
        }
    }
    if (!isStorableBookmark(libraryBookmarkData) || !isStorableBookmark(avidOutputDirectoryBookmarkData) ||
        !isStorableBookmark(resolveOutputDirectoryBookmarkData)) {
        return invalidDestination();
    }
    if (kind == NLEDeliveryTarget::finalCutPro) {
        if (auto templates = NLEFinalCutProNaming::validateTemplates(eventNameTemplate, keywordTemplate);
            !templates) {
            return QMUnexpected(ValidationError(templates.error()));
        }
        if ((finalCutVideoRole && !NLEFinalCutProNaming::isValidRole(*finalCutVideoRole)) ||
            (finalCutAudioRole && !NLEFinalCutProNaming::isValidRole(*finalCutAudioRole))) {
            return invalidDestination();
        }
    }
    return {};
}

QMExpected<void, NLEDeliveryDestination::ValidationError> NLEDeliveryDestination::validate() const {
    if (auto stored = validateStoredFields(); !stored) {
        return stored;
    }
    if (projectIdentifier.empty()) {
        return invalidDestination();
    }
    const bool eventNameReplacesBin = kind == NLEDeliveryTarget::finalCutPro && eventNameTemplate.has_value();
    if (binIdentifier.empty() && !eventNameReplacesBin) {
        return invalidDestination();
    }
    switch (kind.value()) {
    case NLEDeliveryTarget::finalCutPro:
        if (!projectIdentifier.starts_with('/') ||
            !equalsIgnoringASCIICase(pathExtension(projectIdentifier), "fcpbundle")) {
            return invalidDestination();
        }
        return {};
    case NLEDeliveryTarget::premierePro:
        if (!projectPath || !projectPath->starts_with('/') || !isBinPath(binIdentifier)) {
            return invalidDestination();
        }
        return {};
    case NLEDeliveryTarget::avidMediaComposer:
        if (avidDeliveryMode == NLEAvidDeliveryMode::preparedDelivery) {
            if (!avidOutputDirectoryPath || !isStandardAbsolutePath(*avidOutputDirectoryPath) ||
                !avidOutputDirectoryBookmarkData || avidOutputDirectoryBookmarkData->empty() ||
                !avidOutputDirectoryIdentity) {
                return invalidDestination();
            }
        }
        return {};
    case NLEDeliveryTarget::daVinciResolve:
        return invalidDestination();
    }
    return invalidDestination();
}

QMJSON SettingsJSONCoding<NLEDeliveryDestination>::encode(const NLEDeliveryDestination& self) {
    using qm_settings_json::putOptional;
    QMJSON object = QMJSON::object();
    object["id"] = qm_settings_json::uuidValue(self.id);
    object["kind"] = std::string(self.kind.rawValue());
    object["displayName"] = self.displayName;
    object["projectIdentifier"] = self.projectIdentifier;
    putOptional(object, "projectPath", self.projectPath);
    object["binIdentifier"] = self.binIdentifier;
    object["enabled"] = self.enabled;
    object["keywordPrefix"] = self.keywordPrefix;
    putOptional(object, "eventNameTemplate", self.eventNameTemplate);
    putOptional(object, "keywordTemplate", self.keywordTemplate);
    if (self.preferredFinalCutEdition) {
        object["preferredFinalCutEdition"] = std::string(self.preferredFinalCutEdition->rawValue());
    }
    if (self.libraryBookmarkData) {
        object["libraryBookmarkData"] = qm_settings_json::bytesValue(*self.libraryBookmarkData);
    }
    putOptional(object, "finalCutVideoRole", self.finalCutVideoRole);
    putOptional(object, "finalCutAudioRole", self.finalCutAudioRole);
    if (self.avidDeliveryMode) {
        object["avidDeliveryMode"] = std::string(self.avidDeliveryMode->rawValue());
    }
    putOptional(object, "avidOutputDirectoryPath", self.avidOutputDirectoryPath);
    if (self.avidOutputDirectoryBookmarkData) {
        object["avidOutputDirectoryBookmarkData"] =
            qm_settings_json::bytesValue(*self.avidOutputDirectoryBookmarkData);
    }
    if (self.avidOutputDirectoryIdentity) {
        object["avidOutputDirectoryIdentity"] = toJSON(*self.avidOutputDirectoryIdentity);
    }
    if (self.resolveDeliveryMode) {
        object["resolveDeliveryMode"] = std::string(self.resolveDeliveryMode->rawValue());
    }
    if (self.resolveBinding) {
        object["resolveBinding"] = toJSON(*self.resolveBinding);
    }
    putOptional(object, "resolveApplicationPath", self.resolveApplicationPath);
    putOptional(object, "resolveOutputDirectoryPath", self.resolveOutputDirectoryPath);
    if (self.resolveOutputDirectoryBookmarkData) {
        object["resolveOutputDirectoryBookmarkData"] =
            qm_settings_json::bytesValue(*self.resolveOutputDirectoryBookmarkData);
    }
    if (self.resolveOutputDirectoryIdentity) {
        object["resolveOutputDirectoryIdentity"] = toJSON(*self.resolveOutputDirectoryIdentity);
    }
    return object;
}

QMExpected<NLEDeliveryDestination, ClipRecordDecodingError>
SettingsJSONCoding<NLEDeliveryDestination>::decode(const QMJSON& value, std::string_view codingPath) {
    using namespace delivery_validation_json;
    ClipRecordJSONReader reader(value, std::string(codingPath));
    NLEDeliveryDestination destination;
    destination.id = reader.requiredUUID("id");
    destination.kind =
        requiredRawValue<NLEDeliveryTarget>(reader, "kind").value_or(NLEDeliveryTarget::finalCutPro);
    destination.displayName = reader.requiredString("displayName");
    destination.projectIdentifier = reader.requiredString("projectIdentifier");
    destination.projectPath = reader.optionalString("projectPath");
    destination.binIdentifier = reader.requiredString("binIdentifier");
    destination.enabled = reader.requiredBool("enabled");
    destination.keywordPrefix = reader.requiredString("keywordPrefix");
    destination.eventNameTemplate = reader.optionalString("eventNameTemplate");
    destination.keywordTemplate = reader.optionalString("keywordTemplate");
    destination.preferredFinalCutEdition =
        optionalRawValue<FinalCutEdition>(reader, "preferredFinalCutEdition");
    destination.libraryBookmarkData = optionalBytes(reader, "libraryBookmarkData");
    destination.finalCutVideoRole = reader.optionalString("finalCutVideoRole");
    destination.finalCutAudioRole = reader.optionalString("finalCutAudioRole");
    destination.avidDeliveryMode = optionalRawValue<NLEAvidDeliveryMode>(reader, "avidDeliveryMode");
    destination.avidOutputDirectoryPath = reader.optionalString("avidOutputDirectoryPath");
    destination.avidOutputDirectoryBookmarkData = optionalBytes(reader, "avidOutputDirectoryBookmarkData");
    destination.avidOutputDirectoryIdentity = reader.optionalNested<NLEAvidOutputDirectoryIdentity>(
        "avidOutputDirectoryIdentity", SettingsJSONCoding<NLEAvidOutputDirectoryIdentity>::decode);
    destination.resolveDeliveryMode = optionalRawValue<NLEResolveDeliveryMode>(reader, "resolveDeliveryMode");
    destination.resolveBinding = reader.optionalNested<NLEResolveBinding>(
        "resolveBinding", SettingsJSONCoding<NLEResolveBinding>::decode);
    destination.resolveApplicationPath = reader.optionalString("resolveApplicationPath");
    destination.resolveOutputDirectoryPath = reader.optionalString("resolveOutputDirectoryPath");
    destination.resolveOutputDirectoryBookmarkData =
        optionalBytes(reader, "resolveOutputDirectoryBookmarkData");
    destination.resolveOutputDirectoryIdentity = reader.optionalNested<NLEResolveOutputDirectoryIdentity>(
        "resolveOutputDirectoryIdentity", SettingsJSONCoding<NLEResolveOutputDirectoryIdentity>::decode);
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return destination;
}

std::size_t
std::hash<NLEDeliveryDestination>::operator()(const NLEDeliveryDestination& destination) const noexcept {
    return ClipRecordHasher()
        .add(destination.id)
        .add(destination.kind)
        .add(destination.displayName)
        .add(destination.projectIdentifier)
        .add(destination.projectPath)
        .add(destination.binIdentifier)
        .add(destination.enabled)
        .add(destination.keywordPrefix)
        .add(destination.eventNameTemplate)
        .add(destination.keywordTemplate)
        .add(destination.preferredFinalCutEdition)
        .add(destination.libraryBookmarkData)
        .add(destination.finalCutVideoRole)
        .add(destination.finalCutAudioRole)
        .add(destination.avidDeliveryMode)
        .add(destination.avidOutputDirectoryPath)
        .add(destination.avidOutputDirectoryBookmarkData)
        .add(destination.avidOutputDirectoryIdentity)
        .add(destination.resolveDeliveryMode)
        .add(destination.resolveBinding)
        .add(destination.resolveApplicationPath)
        .add(destination.resolveOutputDirectoryPath)
        .add(destination.resolveOutputDirectoryBookmarkData)
        .add(destination.resolveOutputDirectoryIdentity)
        .value();
}
