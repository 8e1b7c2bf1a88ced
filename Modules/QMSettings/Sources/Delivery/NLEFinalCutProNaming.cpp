#include "Delivery/DeliveryValidationUnicode.h"

#include <QMSettings/Delivery/NLEFinalCutProNaming.h>
#include <RulesCore/qm_core_audio_roles.h>

namespace unicode = delivery_validation_unicode;
using RuleError = NLEFinalCutProNaming::RuleError;

std::string RuleError::errorDescription() const {
    const std::string name = placeholder_.value_or(std::string{});
    switch (case_) {
    case Case::unknownToken:
        return "Unknown Final Cut Pro naming token: {" + name + "}.";
    case Case::missingEventValue:
        return "The clip has no captured value for the Final Cut Pro event token {" + name + "}.";
    case Case::templateTooLong:
        return "The Final Cut Pro naming rule is too long.";
    case Case::invalidTemplate:
        return "The Final Cut Pro naming rule has an unmatched brace or control character.";
    case Case::invalidEventName:
        return "The resolved Final Cut Pro event name is empty, too long, or contains a control character.";
    case Case::invalidKeyword:
        return "A Final Cut Pro keyword is too long or contains a control character.";
    }
    return {};
}

bool NLEFinalCutProNaming::isValidRole(std::string_view role) {
    // The rules core refuses a null pointer, so the empty name is passed as an empty buffer.
    static constexpr std::uint8_t kEmpty = 0;
    const auto* bytes = role.empty() ? &kEmpty : reinterpret_cast<const std::uint8_t*>(role.data());
    return qm_core_role_name_valid(bytes, role.size()) != 0;
}

bool NLEFinalCutProNaming::noControlCharacters(std::string_view text) {
    return unicode::allScalars(text, [](char32_t scalar) {
        return scalar >= 0x20 && scalar != 0x7F && scalar != 0x2028 && scalar != 0x2029;
    });
}

QMExpected<std::vector<NamingToken>, RuleError> NLEFinalCutProNaming::tokens(std::string_view templateText) {
    if (templateText.size() > maximumTemplateBytes) {
        return QMUnexpected(RuleError::templateTooLong());
    }
    if (!noControlCharacters(templateText)) {
        return QMUnexpected(RuleError::invalidTemplate());
    }
    NamingTemplateParseResult parsed = NamingToken::parseTemplateDiagnosingBraces(templateText);
    if (!parsed.unknown.empty()) {
        return QMUnexpected(RuleError::unknownToken(std::move(parsed.unknown.front())));
    }
    if (parsed.unbalancedBraces) {
        return QMUnexpected(RuleError::invalidTemplate());
    }
    return std::move(parsed.tokens);
}

QMExpected<void, RuleError>
NLEFinalCutProNaming::validateTemplates(const std::optional<std::string>& eventNameTemplate,
                                        const std::optional<std::string>& keywordTemplate) {
    if (eventNameTemplate) {
        // Blankness is judged on the trimmed text, but the untrimmed template is what gets parsed.
        if (naming_unicode::trimmingWhiteSpaceAndNewlines(*eventNameTemplate).empty()) {
            return QMUnexpected(RuleError::invalidTemplate());
        }
        if (auto result = tokens(*eventNameTemplate); !result) {
            return QMUnexpected(result.error());
        }
    }
    if (keywordTemplate) {
        if (keywordTemplate->size() > maximumTemplateBytes) {
            return QMUnexpected(RuleError::templateTooLong());
        }
        const std::string_view keywords = *keywordTemplate;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = keywords.find(',', start);
            const std::string_view part = keywords.substr(
                start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            if (auto result = tokens(part); !result) {
                return QMUnexpected(result.error());
            }
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    return {};
}
