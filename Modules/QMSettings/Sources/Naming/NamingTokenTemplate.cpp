// Template text to tokens and back, through the rules core's tape, placeholder and print operations.

#include "Naming/NamingRulesPayload.h"
#include "Naming/NamingTemplateTape.h"

#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <QMSettings/Naming/NamingToken.h>
#include <RulesCore/qm_core_naming.h>
#include <cassert>

namespace {

constexpr std::size_t kRecordHeaderSize = 9;

struct TapeRecord {
    std::uint8_t kind = 0;
    std::string_view bytes;
};

// The records of the parse answer; none when the answer breaks its layout.
std::optional<std::vector<TapeRecord>> tapeRecords(const std::vector<std::uint8_t>& answer) {
    std::vector<TapeRecord> records;
    const std::string_view all(reinterpret_cast<const char*>(answer.data()), answer.size());
    std::size_t offset = 0;
    while (offset < all.size()) {
        if (all.size() - offset < kRecordHeaderSize) {
            return std::nullopt;
        }
        const auto kind = static_cast<std::uint8_t>(all[offset]);
        std::uint64_t length = 0;
        for (int index = 0; index < 8; ++index) {
            length |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(all[offset + 1 + index]))
                      << (8 * index);
        }
        offset += kRecordHeaderSize;
        if (kind > QM_CORE_TAPE_BRACE_ERROR || length > all.size() - offset) {
            return std::nullopt;
        }
        records.push_back({kind, all.substr(offset, static_cast<std::size_t>(length))});
        offset += static_cast<std::size_t>(length);
    }
    return records;
}

// Collects literal text so that adjacent pieces become one literal token.
class TokenCollector {
public:
    void appendLiteral(std::string_view bytes) { pending_.append(bytes); }
    void append(NamingToken token) {
        flush();
        tokens_.push_back(std::move(token));
    }
    std::vector<NamingToken> finish() {
        flush();
        return std::move(tokens_);
    }

private:
    void flush() {
        if (!pending_.empty()) {
            tokens_.push_back(NamingToken::literal(std::move(pending_)));
            pending_.clear();
        }
    }

    std::vector<NamingToken> tokens_;
    std::string pending_;
};

// The tokens a placeholder names, or none when it names no token.
std::optional<std::vector<NamingToken>> placeholderTokens(std::string_view content) {
    const std::string_view trimmed = naming_unicode::trimmingWhiteSpace(content);
    const std::size_t colon = trimmed.find(':');
    const std::string name = naming_unicode::nfc(naming_unicode::lowercased(trimmed.substr(0, colon)));
    std::optional<std::string> parameter;
    if (colon != std::string_view::npos) {
        parameter = std::string(trimmed.substr(colon + 1));
    }
    std::uint32_t code = NamingRulesBridge::tokenCode(name, parameter);
    if (code == QM_CORE_TOKEN_DATE) {
        return std::vector<NamingToken>{NamingToken::year(), NamingToken::month(), NamingToken::day()};
    }
    if (code == QM_CORE_TOKEN_TIME) {
        return std::vector<NamingToken>{NamingToken::hour(), NamingToken::minute(), NamingToken::second()};
    }
    if ((NamingRulesBridge::tokenCode(name, std::nullopt) & 0xFFu) == QM_CORE_TOKEN_TIMECODE && parameter) {
        code = NamingRulesBridge::tokenCode(name, naming_unicode::uppercased(*parameter));
    }
    if (auto token = NamingToken::fromRulesCoreCode(code & 0xFFu, (code >> 8) & 0xFFu)) {
        return std::vector<NamingToken>{std::move(*token)};
    }
    return std::nullopt;
}

void appendTextField(NamingRulesPayload& payload, const NamingToken& token) {
    const std::string literal = token.literalText().value_or(std::string());
    payload.text(literal).text(namingTemplateBraceTape(literal));
}

} // namespace

NamingTemplateParseResult NamingToken::parseTemplateDiagnosingBraces(std::string_view input) {
    const std::string text = naming_unicode::repairedUTF8(input);
    NamingRulesPayload payload;
    payload.u64(text.size()).raw(text).raw(namingTemplateBraceTape(text));
    const auto answer = NamingRulesBridge::bytes(NamingRulesBridge::templateParse, payload.bytes(), 0, 0);
    const auto records = answer ? tapeRecords(*answer) : std::nullopt;
    if (!records) {
        return {{literal(text)}, {}, true};
    }
    NamingTemplateParseResult result;
    TokenCollector collector;
    for (const TapeRecord& record : *records) {
        switch (record.kind) {
        case QM_CORE_TAPE_LITERAL:
            collector.appendLiteral(record.bytes);
            break;
        case QM_CORE_TAPE_BRACE_ERROR:
            result.unbalancedBraces = true;
            break;
        default:
            if (auto tokens = placeholderTokens(record.bytes)) {
                for (NamingToken& token : *tokens) {
                    collector.append(std::move(token));
                }
            } else {
                // Kept as literal text, so that nothing the operator typed is lost.
                result.unknown.emplace_back(naming_unicode::trimmingWhiteSpace(record.bytes));
                collector.appendLiteral("{");
                collector.appendLiteral(record.bytes);
                collector.appendLiteral("}");
            }
            break;
        }
    }
    result.tokens = collector.finish();
    return result;
}

std::vector<NamingToken> NamingToken::parseTemplate(std::string_view text) {
    return parseTemplateDiagnosingBraces(text).tokens;
}

std::string NamingToken::templatePlaceholder() const {
    NamingRulesPayload payload;
    appendTextField(payload, *this);
    const auto printed =
        NamingRulesBridge::bytes(NamingRulesBridge::placeholder, payload.bytes(), rulesCoreCode(), 0);
    assert(printed && "every token prints");
    return printed ? std::string(printed->begin(), printed->end()) : std::string();
}

std::string NamingToken::templateString(const std::vector<NamingToken>& tokens) {
    NamingRulesPayload payload;
    payload.u64(tokens.size());
    for (const NamingToken& token : tokens) {
        payload.u32(token.rulesCoreCode());
        appendTextField(payload, token);
    }
    const auto printed = NamingRulesBridge::bytes(NamingRulesBridge::templatePrint, payload.bytes(), 0, 0);
    assert(printed && "every token sequence prints");
    return printed ? std::string(printed->begin(), printed->end()) : std::string();
}
