// Scene tables from arbitrary bytes: the CSV reader never crashes, hangs or overruns its limits,
// and whatever it reads holds only texts within the field limit and at most 20000 scenes, and
// assembles into a list within the import limits. The tokenizer, run on its own over the decoded
// text, never hands over a field above the limit or a row of more fields than allowed.
#include <QMScriptImport/ScriptCsvParser.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto parsed = ScriptImportCSVParser::parse(bytes);
    if (parsed) {
        if (parsed->scenes.empty() ||
            static_cast<std::int64_t>(parsed->scenes.size()) > FinalDraftSceneListParser::maximumSceneCount) {
            std::abort();
        }
        for (const ScriptScene& scene : parsed->scenes) {
            if (static_cast<std::int64_t>(scene.slug.size()) >
                    FinalDraftSceneListParser::maximumParagraphTextBytes ||
                ((!scene.number || scene.number->empty()) && scene.slug.empty())) {
                std::abort();
            }
        }
        if (!parsed->diagnostics.textEncodingName || !parsed->diagnostics.delimiterToken) {
            std::abort();
        }
        const auto list = ScriptSceneListAssembler::assemble(*parsed, std::nullopt, ScriptImportFormat::csv);
        if (list && static_cast<std::int64_t>(list->characters.size()) >
                        FinalDraftSceneListParser::maximumUniqueCharacterCount) {
            std::abort();
        }
    }
    const auto decoded = ScriptImportCSVParser::decodeText(bytes);
    if (!decoded) {
        return 0;
    }
    const char delimiter = ScriptImportCSVParser::detectDelimiter(decoded->text);
    (void)ScriptImportCSVParser::forEachRow(decoded->text, delimiter, [](const auto& row) {
        if (static_cast<std::int64_t>(row.size()) > ScriptImportCSVParser::maximumFieldCount) {
            std::abort();
        }
        for (const auto& field : row) {
            if (static_cast<std::int64_t>(field.text.size()) >
                FinalDraftSceneListParser::maximumParagraphTextBytes) {
                std::abort();
            }
            (void)ScriptImportCSVParser::splitCharacters(field.text, field.wasQuoted);
            (void)ScriptImportCSVParser::role(field.text);
        }
        return std::optional<ScriptImportCSVParser::ParseError>();
    });
    return 0;
}
