// Header rows of a scene table: the words that name each column, in English and Korean.

#include "ScriptCsvHeaderDetection.h"
#include "ScriptCsvText.h"

#include <QMScriptImport/ScriptCsvParser.h>
#include <algorithm>

namespace {

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& aliases, std::string_view word) {
    return std::find(aliases.begin(), aliases.end(), word) != aliases.end();
}

// Lower-cased composed text without any white-space character.
std::string compactedHeaderCell(std::string_view cell) {
    const std::string lowered = script_import_text::lowercased(script_import_text::composed(cell));
    std::string compacted;
    compacted.reserve(lowered.size());
    script_import_text::ClusterWalker walker(lowered);
    while (const auto character = walker.next()) {
        if (!script_import_text::isWhiteSpace(character->firstScalar)) {
            compacted.append(character->text);
        }
    }
    return compacted;
}

std::string_view trimmedOfMarks(std::string_view word) {
    const auto isMark = [](char c) { return c == '#' || c == '.'; };
    while (!word.empty() && isMark(word.front())) {
        word.remove_prefix(1);
    }
    while (!word.empty() && isMark(word.back())) {
        word.remove_suffix(1);
    }
    return word;
}

} // namespace

const std::array<std::string_view, 18>& ScriptImportCSVParser::numberAliases() {
    static constexpr std::array<std::string_view, 18> aliases{
        "scene", "sceneno", "scenenumber", "scene#", "sc",   "no",       "num", "s#",     "sc#",
        "#",     "씬",      "씬번호",      "씬no",   "장면", "장면번호", "신",  "신번호", "번호"};
    return aliases;
}

const std::array<std::string_view, 16>& ScriptImportCSVParser::slugAliases() {
    static constexpr std::array<std::string_view, 16> aliases{
        "slug",   "slugline", "heading",  "sceneheading", "description", "desc", "title",  "scenetitle",
        "슬러그", "씬제목",   "장면제목", "제목",         "장소",        "내용", "씬내용", "설명"};
    return aliases;
}

const std::array<std::string_view, 7>& ScriptImportCSVParser::pageAliases() {
    static constexpr std::array<std::string_view, 7> aliases{"page",   "pages", "pg", "p",
                                                             "페이지", "쪽",    "면"};
    return aliases;
}

const std::array<std::string_view, 9>& ScriptImportCSVParser::characterAliases() {
    static constexpr std::array<std::string_view, 9> aliases{
        "characters", "character", "cast", "roles", "등장인물", "인물", "배역", "출연", "출연자"};
    return aliases;
}

std::optional<ScriptImportCSVParser::Role> ScriptImportCSVParser::role(std::string_view headerCell) {
    const std::string compacted = compactedHeaderCell(headerCell);
    // The number words that carry "#" ("S#", "Sc#", a lone "#") would lose it to the trimming below
    // and name nothing; as written they name the number column.
    if (compacted.find('#') != std::string::npos && contains(numberAliases(), compacted)) {
        return Role::number;
    }
    const std::string_view word = trimmedOfMarks(compacted);
    if (word.empty()) {
        return std::nullopt;
    }
    if (contains(numberAliases(), word)) {
        return Role::number;
    }
    if (contains(slugAliases(), word)) {
        return Role::slug;
    }
    if (contains(pageAliases(), word)) {
        return Role::page;
    }
    if (contains(characterAliases(), word)) {
        return Role::characters;
    }
    return std::nullopt;
}

std::optional<ScriptImportCSVParser::ColumnMapping>
ScriptImportCSVParser::ColumnMapping::fromHeader(std::span<const Field> header) {
    return script_csv_detail::headerMapping(header, {}).value();
}

QMExpected<std::optional<ScriptImportCSVParser::ColumnMapping>, ScriptImportCancelled>
script_csv_detail::headerMapping(std::span<const ScriptImportCSVParser::Field> header,
                                 const ScriptImportCancellationCheck& isCancelled) {
    using Role = ScriptImportCSVParser::Role;
    ScriptImportCSVParser::ColumnMapping mapping;
    int recognised = 0;
    std::size_t bytesSinceCheck = 0;
    for (std::size_t column = 0; column < header.size(); ++column) {
        bytesSinceCheck += header[column].text.size();
        if (bytesSinceCheck >= headerBytesPerCancellationCheck) {
            bytesSinceCheck = 0;
            if (qm_script_import::isCancelled(isCancelled)) {
                return QMUnexpected(ScriptImportCancelled{});
            }
        }
        const auto named = ScriptImportCSVParser::role(header[column].text);
        if (!named) {
            continue;
        }
        ++recognised;
        std::optional<std::int64_t>* slot = nullptr;
        switch (*named) {
        case Role::number:
            slot = &mapping.number;
            break;
        case Role::slug:
            slot = &mapping.slug;
            break;
        case Role::page:
            slot = &mapping.page;
            break;
        case Role::characters:
            slot = &mapping.characters;
            break;
        }
        if (!slot->has_value()) {
            *slot = static_cast<std::int64_t>(column);
        }
    }
    if (recognised < 2) {
        return std::optional<ScriptImportCSVParser::ColumnMapping>();
    }
    return std::optional<ScriptImportCSVParser::ColumnMapping>(mapping);
}
