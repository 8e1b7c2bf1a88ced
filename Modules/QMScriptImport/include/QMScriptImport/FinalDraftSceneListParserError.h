#pragma once
// Why the Final Draft reader refused a script; inputTooLarge is also the size error of the CSV and
// PDF readers. errorDescription() is a fixed English text.
// A plain value: copy it freely; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class FinalDraftSceneListParserError {
public:
    // Declaration order.
    enum class Case : std::uint8_t {
        inputTooLarge,
        malformedXML,
        unsupportedDocumentType,
        complexityLimit,
        invalidRoot,
    };

    // The byte limit that the input exceeds.
    static FinalDraftSceneListParserError inputTooLarge(std::int64_t byteLimit) {
        FinalDraftSceneListParserError error(Case::inputTooLarge);
        error.byteLimit_ = byteLimit;
        return error;
    }
    // The XML reader's message.
    static FinalDraftSceneListParserError malformedXML(std::string message) {
        return FinalDraftSceneListParserError(Case::malformedXML, std::move(message));
    }
    // The root's "DocumentType", absent when the attribute is missing.
    static FinalDraftSceneListParserError unsupportedDocumentType(std::optional<std::string> documentType) {
        FinalDraftSceneListParserError error(Case::unsupportedDocumentType);
        error.text_ = std::move(documentType);
        return error;
    }
    // The limit's reason, such as "too many scenes".
    static FinalDraftSceneListParserError complexityLimit(std::string reason) {
        return FinalDraftSceneListParserError(Case::complexityLimit, std::move(reason));
    }
    static FinalDraftSceneListParserError invalidRoot() {
        return FinalDraftSceneListParserError(Case::invalidRoot);
    }

    Case errorCase() const { return case_; }
    // The byte limit of inputTooLarge; 0 for the other cases.
    std::int64_t byteLimit() const { return byteLimit_; }
    // The message, document type or reason of the cases that carry one.
    const std::optional<std::string>& text() const { return text_; }

    std::string errorDescription() const;

    friend bool operator==(const FinalDraftSceneListParserError&,
                           const FinalDraftSceneListParserError&) = default;

private:
    explicit FinalDraftSceneListParserError(Case errorCase) : case_(errorCase) {}
    FinalDraftSceneListParserError(Case errorCase, std::string text)
        : case_(errorCase), text_(std::move(text)) {}

    Case case_;
    std::int64_t byteLimit_ = 0;
    std::optional<std::string> text_;
};
