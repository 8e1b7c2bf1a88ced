#pragma once
// How the PDF script reader gets the text of a document's pages: the PDF library runs in a helper
// program of its own (mirelvast-pdf-text), one process per import. The library's page text
// extraction cannot be interrupted, and a hostile page (text drawn over itself thousands of times)
// makes its time grow faster than quadratically; in its own process the extraction is ended when
// it passes its time budget or when the import is cancelled, its memory is capped, and the
// library's messages reach the console only as lines under the import's tag ("[QMScriptImport]"),
// at most a few dozen per import, instead of the library writing to the process's stderr itself.
//
// A plain value: the budgets and where to find the helper. Any thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

struct ScriptPdfTextExtraction {
    // A real screenplay page extracts in milliseconds; a document of the largest page count in a
    // few seconds.
    static constexpr std::chrono::milliseconds defaultPageBudget{5'000};
    static constexpr std::chrono::milliseconds defaultDocumentBudget{60'000};
    static constexpr std::int64_t defaultHelperAddressSpaceBytes = std::int64_t{1} << 30;
    static constexpr std::string_view helperProgramName = "mirelvast-pdf-text";

    // Each page's text.
    std::chrono::milliseconds pageBudget = defaultPageBudget;
    // The whole extraction, opening included.
    std::chrono::milliseconds documentBudget = defaultDocumentBudget;
    // The helper's address space; past it, the import is refused as needing too much memory.
    std::int64_t helperAddressSpaceBytes = defaultHelperAddressSpaceBytes;
    // The helper to run; empty: the first of helperProgramCandidates() that is an executable file.
    std::filesystem::path helperProgram;

    // Beside the running program, then where the build put it.
    static std::vector<std::filesystem::path> helperProgramCandidates();
};
