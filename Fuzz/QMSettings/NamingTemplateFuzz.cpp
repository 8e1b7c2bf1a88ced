// Feeds fuzzer bytes as clip-name template text: parses it, prints the tokens back, and checks that
// the printed text parses to the same tokens with no brace or placeholder left unexplained, and that
// the printed form is stable from then on.
#include <QMSettings/Naming/NamingToken.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NamingTemplateParseResult parsed = NamingToken::parseTemplateDiagnosingBraces(text);
    for (std::size_t index = 0; index < parsed.tokens.size(); ++index) {
        const NamingToken& token = parsed.tokens[index];
        const bool emptyLiteral = token.isLiteral() && token.literalText()->empty();
        const bool mergeableLiterals = index > 0 && token.isLiteral() && parsed.tokens[index - 1].isLiteral();
        if (emptyLiteral || mergeableLiterals) {
            std::abort();
        }
    }
    const std::string printed = NamingToken::templateString(parsed.tokens);
    const NamingTemplateParseResult reparsed = NamingToken::parseTemplateDiagnosingBraces(printed);
    if (reparsed.tokens != parsed.tokens || !reparsed.unknown.empty() || reparsed.unbalancedBraces) {
        std::abort();
    }
    if (NamingToken::templateString(reparsed.tokens) != printed) {
        std::abort();
    }
    return 0;
}
