// Script PDFs from arbitrary bytes: the reader never crashes, hangs or overruns its limits. Page
// text comes from the helper program, ended at budgets well inside the harness's per-input time
// limit, so a document the PDF library is slow on ends as a refusal, not a stuck run; whatever is
// read holds at least one scene and at most the import's scene limit.
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptPdfParser.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptPdfTextExtraction extraction;
    extraction.pageBudget = std::chrono::milliseconds(1'000);
    extraction.documentBudget = std::chrono::milliseconds(3'000);
    const auto parsed =
        ScriptImportPDFParser::parse(std::span<const std::uint8_t>(data, size), {}, extraction);
    if (parsed && (parsed->scenes.empty() || static_cast<std::int64_t>(parsed->scenes.size()) >
                                                 FinalDraftSceneListParser::maximumSceneCount)) {
        std::abort();
    }
    return 0;
}
