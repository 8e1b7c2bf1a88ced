// Clean-up of the cells of a scene table and the scene one data row describes.

#include "ScriptCsvText.h"

#include <QMFoundationKit/QMUUID.h>
#include <QMScriptImport/ScriptCsvParser.h>

namespace {

bool isSingle(std::string_view cluster, char character) {
    return cluster.size() == 1 && cluster.front() == character;
}

bool containsCharacter(std::string_view text, char character) {
    script_import_text::ClusterWalker walker(text);
    while (const auto cluster = walker.next()) {
        if (isSingle(cluster->text, character)) {
            return true;
        }
    }
    return false;
}

const ScriptImportCSVParser::Field* fieldAt(std::span<const ScriptImportCSVParser::Field> row,
                                            const std::optional<std::int64_t>& column) {
    if (!column || *column < 0 || static_cast<std::uint64_t>(*column) >= row.size()) {
        return nullptr;
    }
    return &row[static_cast<std::size_t>(*column)];
}

} // namespace

std::string ScriptImportCSVParser::unescaped(std::string_view text) {
    const std::string_view value = script_import_text::trimmed(text);
    script_import_text::ClusterWalker walker(value);
    const auto first = walker.next();
    const auto second = first ? walker.next() : std::nullopt;
    if (first && second && isSingle(first->text, '\'') &&
        (isSingle(second->text, '=') || isSingle(second->text, '+') || isSingle(second->text, '@') ||
         isSingle(second->text, '\t'))) {
        return std::string(value.substr(1));
    }
    return std::string(value);
}

std::vector<std::string> ScriptImportCSVParser::split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    const auto keep = [&](std::string_view piece) {
        const std::string_view name = script_import_text::trimmed(piece);
        if (!name.empty()) {
            pieces.emplace_back(name);
        }
    };
    std::size_t pieceStart = 0;
    std::size_t offset = 0;
    script_import_text::ClusterWalker walker(text);
    while (const auto cluster = walker.next()) {
        if (isSingle(cluster->text, separator)) {
            keep(text.substr(pieceStart, offset - pieceStart));
            pieceStart = offset + 1;
        }
        offset += cluster->text.size();
    }
    keep(text.substr(pieceStart));
    // A scene table may hold thousands of cells like this one; none keeps spare room.
    pieces.shrink_to_fit();
    return pieces;
}

std::vector<std::string> ScriptImportCSVParser::splitCharacters(std::string_view text, bool wasQuoted) {
    const std::string_view value = script_import_text::trimmed(text);
    if (value.empty()) {
        return {};
    }
    for (const char separator : {';', '|', '/'}) {
        if (containsCharacter(value, separator)) {
            return split(value, separator);
        }
    }
    // An unquoted comma can only be there when the delimiter is not a comma, and then it belongs
    // to the name ("SMITH, JR.").
    if (wasQuoted && containsCharacter(value, ',')) {
        return split(value, ',');
    }
    return {std::string(value)};
}

std::optional<ScriptScene> ScriptImportCSVParser::scene(std::span<const Field> row,
                                                        const ColumnMapping& mapping) {
    const auto text = [&](const std::optional<std::int64_t>& column) {
        const Field* field = fieldAt(row, column);
        return field != nullptr ? unescaped(field->text) : std::string();
    };
    std::string number = text(mapping.number);
    std::string heading = text(mapping.slug);
    if (number.empty() && heading.empty()) {
        return std::nullopt;
    }
    ScriptScene scene;
    scene.id = QMUUID::random();
    scene.number = std::move(number);
    scene.slug = std::move(heading);
    scene.page = text(mapping.page);
    if (const Field* field = fieldAt(row, mapping.characters)) {
        scene.characters = splitCharacters(unescaped(field->text), field->wasQuoted);
    }
    return scene;
}
