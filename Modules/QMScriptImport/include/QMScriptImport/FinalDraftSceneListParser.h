#pragma once
// Reads a Final Draft screenplay (FDX, an XML document) into a parsed script document: the scene
// headings with their numbers and pages, and the character names. The input is untrusted: size,
// element count, nesting depth, text per paragraph, scenes and distinct names are all bounded, and
// the XML reader never loads a DTD or an external entity and refuses entity declarations, so an
// entity expansion bomb is refused rather than expanded.
//
// Also the home of the limits and the character-name normalisation that every script reader and
// the scene list assembler share, and that the configuration store applies to a stored list.
//
// Stateless: static constants and functions only. Any thread; each call is synchronous on the
// calling thread and shares nothing with other calls.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/FinalDraftSceneListParserError.h>
#include <QMScriptImport/ParsedScriptDocument.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <QMScriptImport/ScriptImportError.h>
#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct FinalDraftSceneListParser {
    FinalDraftSceneListParser() = delete;

    // Size of a script file, for all three formats (32 MiB).
    static constexpr std::int64_t maximumInputBytes = 33'554'432;
    static constexpr std::int64_t maximumElementCount = 250'000;
    static constexpr std::int64_t maximumElementDepth = 128;
    static constexpr std::int64_t maximumSceneCount = 20'000;
    static constexpr std::int64_t maximumUniqueCharacterCount = 10'000;
    // UTF-8 bytes of text in one paragraph, or in one character-list entry.
    static constexpr std::int64_t maximumParagraphTextBytes = 8'192;
    // Items (elements, rows, pages, scenes) between two cancellation checks.
    static constexpr std::int64_t cancellationCheckStride = 256;

    using DocumentError = std::variant<FinalDraftSceneListParserError, ScriptImportCancelled>;
    using ParseError = std::variant<FinalDraftSceneListParserError, ScriptImportError, ScriptImportCancelled>;

    // One FDX document: the scenes as found (headings untrimmed), the character list's names then
    // the character cues' names as rawCharacters, diagnostics all absent.
    static QMExpected<ParsedScriptDocument, DocumentError>
    parseDocument(std::span<const std::uint8_t> data, const ScriptImportCancellationCheck& isCancelled = {});

    // parseDocument followed by assembly with the format finalDraft; either step's error passes through.
    static QMExpected<ScreenplaySceneList, ParseError>
    parse(std::span<const std::uint8_t> data, std::optional<std::string> sourceFilename,
          const ScriptImportCancellationCheck& isCancelled = {});

    // The canonical form of a character name: composed (NFC), white space collapsed to single
    // spaces and trimmed, optionally without trailing dialogue suffixes such as "(V.O.)" and
    // "(CONT'D)", upper case. Absent when nothing is left.
    static std::optional<std::string> normalizedCharacter(std::string_view raw, bool stripDialogueSuffix);

    // The names normalised (without suffix stripping) and upper case, keeping the first form of
    // names that are equal ignoring case and diacritics, in order of first appearance. No limit.
    static std::vector<std::string> deduplicatedCharacters(const std::vector<std::string>& names);
};
