// Feeds fuzzer bytes as a Final Draft file: reading never crashes, every refusal has a text, and a
// list that parses stays within the import limits and writes out and reads back as an equal value.
#include "SceneList/SceneListJSON.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto list = FinalDraftSceneListParser::parse(bytes, "fuzz.fdx");
    if (!list) {
        if (const auto* parserError = std::get_if<FinalDraftSceneListParserError>(&list.error())) {
            if (parserError->errorDescription().empty()) {
                std::abort();
            }
        } else if (const auto* importError = std::get_if<ScriptImportError>(&list.error())) {
            if (importError->englishDescription().empty()) {
                std::abort();
            }
        }
        return 0;
    }
    if (static_cast<std::int64_t>(list->scenes.size()) > FinalDraftSceneListParser::maximumSceneCount ||
        static_cast<std::int64_t>(list->characters.size()) >
            FinalDraftSceneListParser::maximumUniqueCharacterCount) {
        std::abort();
    }
    const auto reread = fromJSON<ScreenplaySceneList>(toJSON(*list));
    if (!reread || !(*reread == *list)) {
        std::abort();
    }
    const auto page = list->sceneSearchPage(list->scenes.empty() ? "" : list->scenes.front().slug, 0);
    if (static_cast<std::int64_t>(page.scenes.size()) > ScreenplaySceneList::maximumScenePickerRows) {
        std::abort();
    }
    if (!list->scenes.empty()) {
        (void)list->validation(list->scenes.front().number.value_or(""));
    }
    return 0;
}
