#pragma once
// Filename template presets: a filename template saved under a name, to be applied later to any
// destination (FilenameTemplatePreset, a plain value: copy it freely; any thread); why a store
// operation failed (FilenameTemplatePresetError, no texts of its own: the destination editor shows
// its own message for each case); and the store.
//
// The saved filename template presets: all of them in one user-defaults value under one key
// ("filenameTemplatePresets.v1" unless told otherwise), which nothing else reads or writes.
//
// The value is a data value holding one compact UTF-8 JSON document of at most 1,048,576 bytes:
//   {"version": 1, "presets": [{"id": UUID text, "name": text, "tokens": [saved token, ...],
//                               "templateText": text}, ...]}
// with saved tokens as SavedNamingToken writes them. Every key is required and no other key may
// appear at any level. Every read validates the whole value: ids unique, names trimmed, non-blank
// and unique ignoring case and diacritics, every token's saved form exactly what the token saves,
// every template with content and its text matching its tokens. A value that breaks any of this is
// `corrupt` (a version other than 1 is `unsupportedVersion`) and stays so: the store never repairs,
// resets or removes it, and every operation fails with the same error until it is replaced.
//
// Ownership: the store holds only the shared defaults and the key; nothing is cached between calls.
// Each changing operation reads, changes and writes the whole value and takes no lock, so callers
// that interleave lose one change; the destination editor calls it on the main thread only. A
// failed operation writes nothing.

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Naming/NamingToken.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A filename template saved under a name.
struct FilenameTemplatePreset {
    // Made when the preset is saved, never changed.
    QMUUID id;
    // Trimmed; unique among the presets, ignoring case and diacritics.
    std::string name;
    // The template itself.
    std::vector<NamingToken> tokens;
    // The template as text with placeholders; always parses back to tokens.
    std::string templateText;

    friend bool operator==(const FilenameTemplatePreset&, const FilenameTemplatePreset&) = default;
};

// Why an operation of the store failed.
enum class FilenameTemplatePresetError : std::int32_t {
    // The name is empty after trimming white space and line breaks.
    blankName,
    // The tokens' template text is empty or only white space.
    emptyFormat,
    // Another preset has the same name, ignoring case and diacritics.
    duplicateName,
    // No preset has the id.
    notFound,
    // The stored value is damaged or unreadable, the template text does not match the tokens, or
    // the value would grow past its limit.
    corrupt,
    // The stored value has a version other than 1.
    unsupportedVersion,
};

class FilenameTemplatePresetStore {
public:
    static constexpr std::string_view defaultsKey = "filenameTemplatePresets.v1";
    // The most bytes the stored value may hold, checked before parsing and after encoding.
    static constexpr std::size_t maximumStoredBytes = 1048576;

    template <class T> using Result = QMExpected<T, FilenameTemplatePresetError>;

    explicit FilenameTemplatePresetStore(std::shared_ptr<QMUserDefaults> defaults,
                                         std::string key = std::string(defaultsKey));

    const std::shared_ptr<QMUserDefaults>& defaults() const { return defaults_; }
    const std::string& key() const { return key_; }

    // The presets in stored order.
    Result<std::vector<FilenameTemplatePreset>> list() const;
    // Stores a new preset at the end of the list under the trimmed name. Without a template text the
    // tokens' own is stored. Errors in this order: blankName, emptyFormat, corrupt (the text does
    // not give the tokens back), any error of reading, duplicateName, corrupt (the value would grow
    // past its limit or a text is not valid UTF-8).
    Result<FilenameTemplatePreset> saveAs(std::string_view name, std::vector<NamingToken> tokens,
                                          std::optional<std::string> templateText = std::nullopt) const;
    // The tokens of the preset with the id.
    Result<std::vector<NamingToken>> load(const QMUUID& id) const;
    // Gives the preset a new name; its own old name does not count as a duplicate, so a change of
    // letter case or diacritics alone succeeds.
    Result<void> rename(const QMUUID& id, std::string_view newName) const;
    // Removes the preset, keeping the order of the rest. (`delete` is a keyword.)
    Result<void> delete_(const QMUUID& id) const;

private:
    std::shared_ptr<QMUserDefaults> defaults_;
    std::string key_;
};
