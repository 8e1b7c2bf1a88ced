#pragma once
// The rules for Final Cut Pro role names and for the event-name and keyword templates of a Final
// Cut Pro delivery destination. Templates use the clip-name template grammar of NamingToken.
// This file checks templates (templateTooLong, invalidTemplate, unknownToken); the Final Cut Pro
// adapter raises the other rule errors when it resolves a clip's event name and keywords.
// Stateless; every function may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Naming/NamingToken.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct NLEFinalCutProNaming {
    NLEFinalCutProNaming() = delete;

    // The largest event-name template, keyword template and keyword part, in UTF-8 bytes.
    static constexpr std::size_t maximumTemplateBytes = 4096;

    class RuleError {
    public:
        enum class Case : std::uint8_t {
            unknownToken,
            missingEventValue,
            templateTooLong,
            invalidTemplate,
            invalidEventName,
            invalidKeyword,
        };

        // Holds invalidTemplate; refusal results need a default value.
        RuleError() = default;

        static RuleError unknownToken(std::string placeholder) {
            return RuleError(Case::unknownToken, std::move(placeholder));
        }
        static RuleError missingEventValue(std::string placeholder) {
            return RuleError(Case::missingEventValue, std::move(placeholder));
        }
        static RuleError templateTooLong() { return RuleError(Case::templateTooLong, std::nullopt); }
        static RuleError invalidTemplate() { return RuleError(Case::invalidTemplate, std::nullopt); }
        static RuleError invalidEventName() { return RuleError(Case::invalidEventName, std::nullopt); }
        static RuleError invalidKeyword() { return RuleError(Case::invalidKeyword, std::nullopt); }

        Case errorCase() const { return case_; }
        // The placeholder name of unknownToken and missingEventValue; none for the other cases.
        const std::optional<std::string>& placeholder() const { return placeholder_; }

        // A fixed English text; the two placeholder cases put the name between braces.
        std::string errorDescription() const;

        friend bool operator==(const RuleError&, const RuleError&) = default;

    private:
        RuleError(Case errorCase, std::optional<std::string> placeholder)
            : case_(errorCase), placeholder_(std::move(placeholder)) {}

        Case case_ = Case::invalidTemplate;
        std::optional<std::string> placeholder_;
    };

    // True exactly when the rules core accepts the name's UTF-8 bytes as a role name: 1 to 128 bytes,
    // no control or unsafe characters, no space at either end, at most one full stop between a role
    // and its subrole.
    static bool isValidRole(std::string_view role);

    // The tokens of one template. Refuses, in this order: more than maximumTemplateBytes
    // (templateTooLong); a control character (invalidTemplate); an unknown placeholder (unknownToken
    // with the first unknown name); an unmatched brace (invalidTemplate).
    static QMExpected<std::vector<NamingToken>, RuleError> tokens(std::string_view templateText);

    // Checks the templates that are given: an event-name template must not be blank and must parse;
    // a keyword template must be at most maximumTemplateBytes and each of its comma-separated parts
    // must parse. The first error is returned.
    static QMExpected<void, RuleError> validateTemplates(const std::optional<std::string>& eventNameTemplate,
                                                         const std::optional<std::string>& keywordTemplate);

    // True when the text holds no scalar below U+0020, no U+007F, no U+2028 and no U+2029 (U+0080 to
    // U+009F pass). Text that is not well-formed UTF-8 does not pass.
    static bool noControlCharacters(std::string_view text);
};
