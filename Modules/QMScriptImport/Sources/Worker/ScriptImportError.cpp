#include <QMScriptImport/ScriptImportError.h>

std::string_view ScriptImportError::descriptionKey() const {
    switch (case_) {
    case Case::complexityLimit:
        return "slate.script.complexity_limit";
    case Case::unreadableTextEncoding:
        return "slate.script.csv.unreadable_encoding";
    case Case::noSceneColumn:
        return "slate.script.csv.no_scene_column";
    case Case::unreadablePDF:
        return "slate.script.pdf.unreadable";
    case Case::encryptedPDF:
        return "slate.script.pdf.encrypted";
    case Case::noTextLayer:
        return "slate.script.pdf.no_text_layer";
    case Case::noSceneHeadings:
        return "slate.script.pdf.no_scene_headings";
    }
    return "slate.script.complexity_limit";
}

std::string ScriptImportError::errorDescription(const qm_script_import::LocalizationLookup& localize) const {
    std::string formatText = localize ? localize(descriptionKey()) : std::string();
    if (formatText.empty()) {
        // A missing translation still gives the operator a sentence.
        formatText = qm_script_import::englishText(descriptionKey());
    }
    if (case_ == Case::complexityLimit) {
        return qm_script_import::format(formatText, {detail_});
    }
    return formatText;
}

std::string ScriptImportError::englishDescription() const {
    return errorDescription({});
}
