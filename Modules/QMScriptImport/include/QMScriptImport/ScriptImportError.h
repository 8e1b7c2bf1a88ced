#pragma once
// Why a CSV or PDF script reader, or the scene list assembly, refused a script. complexityLimit
// carries a short untranslated English reason ("too many scenes") that is inserted unchanged into
// its text. Hitting a limit ends the import: no partial result is returned with the error.
// A plain value: copy it freely; any thread (errorDescription runs the lookup on the caller's thread).

#include <QMSettings/SceneList/ScriptImportLocalization.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class ScriptImportError {
public:
    // Declaration order.
    enum class Case : std::uint8_t {
        complexityLimit,
        unreadableTextEncoding,
        noSceneColumn,
        unreadablePDF,
        encryptedPDF,
        noTextLayer,
        noSceneHeadings,
    };

    static ScriptImportError complexityLimit(std::string detail) {
        return ScriptImportError(Case::complexityLimit, std::move(detail));
    }
    static ScriptImportError unreadableTextEncoding() {
        return ScriptImportError(Case::unreadableTextEncoding);
    }
    static ScriptImportError noSceneColumn() { return ScriptImportError(Case::noSceneColumn); }
    static ScriptImportError unreadablePDF() { return ScriptImportError(Case::unreadablePDF); }
    static ScriptImportError encryptedPDF() { return ScriptImportError(Case::encryptedPDF); }
    static ScriptImportError noTextLayer() { return ScriptImportError(Case::noTextLayer); }
    static ScriptImportError noSceneHeadings() { return ScriptImportError(Case::noSceneHeadings); }

    Case errorCase() const { return case_; }
    // The reason of complexityLimit; empty for the other cases.
    const std::string& detail() const { return detail_; }

    // "slate.script.complexity_limit", "slate.script.csv.unreadable_encoding", ...
    std::string_view descriptionKey() const;
    // The description in the current language: the key's format text from the lookup, with the
    // detail filled in for complexityLimit. Never empty.
    std::string errorDescription(const qm_script_import::LocalizationLookup& localize) const;
    // The English description, for logs: "The script exceeds a safe limit (too many scenes)."
    std::string englishDescription() const;

    friend bool operator==(const ScriptImportError&, const ScriptImportError&) = default;

private:
    explicit ScriptImportError(Case errorCase) : case_(errorCase) {}
    ScriptImportError(Case errorCase, std::string detail) : case_(errorCase), detail_(std::move(detail)) {}

    Case case_;
    std::string detail_;
};
