#include <QMScriptImport/FinalDraftSceneListParserError.h>

std::string FinalDraftSceneListParserError::errorDescription() const {
    switch (case_) {
    case Case::inputTooLarge:
        return "The script file is larger than the supported " + std::to_string(byteLimit_ / 1'048'576) +
               " MB limit.";
    case Case::malformedXML:
        return "The Final Draft XML could not be read: " + text_.value_or("");
    case Case::unsupportedDocumentType:
        return "Final Draft document type " + text_.value_or("(missing)") + " is not a Script.";
    case Case::complexityLimit:
        return "The Final Draft file exceeds a safe XML complexity limit (" + text_.value_or("") + ").";
    case Case::invalidRoot:
        return "This file is not a Final Draft document.";
    }
    return "This file is not a Final Draft document.";
}
