#include <QMScriptImport/ScriptImportError.h>
#include <QMSettings/SceneList/ScriptImportLocalization.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

// A lookup that marks its texts, to show the text comes from the lookup and not a built-in copy.
std::string markedEnglish(std::string_view key) {
    return "[" + qm_script_import::englishText(key) + "]";
}

} // namespace

TEST(ScriptImportError, EveryCaseHasItsKeyAndEnglishText) {
    struct Row {
        ScriptImportError error;
        const char* key;
        const char* english;
    };
    const Row rows[] = {
        {ScriptImportError::complexityLimit("too many scenes"), "slate.script.complexity_limit",
         "The script exceeds a safe limit (too many scenes)."},
        {ScriptImportError::unreadableTextEncoding(), "slate.script.csv.unreadable_encoding",
         "The CSV text encoding could not be recognized. Save it as UTF-8 or CP949 (ANSI) and try again."},
        {ScriptImportError::noSceneColumn(), "slate.script.csv.no_scene_column",
         "No scene number or scene heading column was found. Put the scene number in the first column and "
         "the "
         "heading in the second, or add a header row."},
        {ScriptImportError::unreadablePDF(), "slate.script.pdf.unreadable",
         "The PDF could not be opened. The file may be damaged."},
        {ScriptImportError::encryptedPDF(), "slate.script.pdf.encrypted",
         "This PDF is password protected. Try again with an unlocked PDF."},
        {ScriptImportError::noTextLayer(), "slate.script.pdf.no_text_layer",
         "This PDF is a scan with no text layer. Use a text PDF or convert it to CSV."},
        {ScriptImportError::noSceneHeadings(), "slate.script.pdf.no_scene_headings",
         "No scene headings were found. Check the scene format (S#1 / 1. / INT.) or import a CSV instead."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.error.descriptionKey(), row.key);
        EXPECT_EQ(row.error.englishDescription(), row.english);
        EXPECT_EQ(row.error.errorDescription(markedEnglish), "[" + std::string(row.english) + "]");
        // A lookup that knows nothing still gives a sentence, never an empty text.
        EXPECT_EQ(row.error.errorDescription([](std::string_view) { return std::string(); }), row.english);
    }
}

TEST(ScriptImportError, ComplexityLimitsCompareByDetail) {
    EXPECT_EQ(ScriptImportError::complexityLimit("too many rows"),
              ScriptImportError::complexityLimit("too many rows"));
    EXPECT_NE(ScriptImportError::complexityLimit("too many rows"),
              ScriptImportError::complexityLimit("too many CSV rows"));
    EXPECT_NE(ScriptImportError::noTextLayer(), ScriptImportError::noSceneHeadings());
    EXPECT_EQ(ScriptImportError::complexityLimit("x").detail(), "x");
    EXPECT_EQ(ScriptImportError::encryptedPDF().detail(), "");
}
