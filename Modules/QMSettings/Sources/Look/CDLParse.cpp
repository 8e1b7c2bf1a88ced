#include "Look/CDLCorrectionReader.h"
#include "Look/LookFileText.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <QMSettings/Look/CDLParse.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <cmath>
#include <expat.h>
#include <memory>
#include <type_traits>

namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

struct ParseContext {
    XML_Parser parser;
    CDLCorrectionReader reader;

    void stopUnless(bool keepGoing) {
        if (!keepGoing) {
            XML_StopParser(parser, XML_FALSE);
        }
    }
    void refuse() {
        reader.markInvalid();
        XML_StopParser(parser, XML_FALSE);
    }
};

ParseContext& contextOf(void* userData) {
    return *static_cast<ParseContext*>(userData);
}

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char**) {
    auto& context = contextOf(userData);
    context.stopUnless(context.reader.elementStarted(name));
}

void XMLCALL onEnd(void* userData, const XML_Char* name) {
    contextOf(userData).reader.elementEnded(name);
}

// Character data and the contents of CDATA sections arrive here alike, already checked as UTF-8.
void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
    contextOf(userData).reader.characters(std::string_view(text, static_cast<std::size_t>(length)));
}

void XMLCALL onComment(void* userData, const XML_Char* text) {
    auto& context = contextOf(userData);
    context.stopUnless(context.reader.comment(text));
}

// Second line of defence behind the text check: no document type, no entity declaration.
void XMLCALL onDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    contextOf(userData).refuse();
}

void XMLCALL onEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    contextOf(userData).refuse();
}

void XMLCALL onSkippedEntity(void* userData, const XML_Char*, int) {
    contextOf(userData).refuse();
}

// No external entity is ever loaded.
int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    return XML_STATUS_ERROR;
}

bool containsDoctype(std::string_view text) {
    constexpr std::string_view needle = "<!doctype";
    if (text.size() < needle.size()) {
        return false;
    }
    for (std::size_t start = 0; start + needle.size() <= text.size(); ++start) {
        bool matches = true;
        for (std::size_t index = 0; index < needle.size(); ++index) {
            char c = text[start + index];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c != needle[index]) {
                matches = false;
                break;
            }
        }
        if (matches) {
            return true;
        }
    }
    return false;
}

std::optional<std::array<double, 3>> triple(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const auto items = look_file_text::splitOnWhitespace(*text);
    if (items.size() != 3) {
        return std::nullopt;
    }
    std::array<double, 3> numbers{};
    for (std::size_t index = 0; index < 3; ++index) {
        const auto number = look_file_text::wholeDouble(items[index]);
        if (!number) {
            return std::nullopt;
        }
        numbers[index] = *number;
    }
    return numbers;
}

} // namespace

std::optional<CDLParse::Result> CDLParse::parse(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(maximumFileBytes) || containsDoctype(text)) {
        return std::nullopt;
    }

    // The encoding is fixed to UTF-8 whatever the document declares, so no other encoding can
    // smuggle markup past the text check above.
    ParserHandle parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        return std::nullopt;
    }
    ParseContext context{parser.get(), {}};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetCommentHandler(parser.get(), onComment);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), onSkippedEntity);
    XML_SetExternalEntityRefHandler(parser.get(), onExternalEntity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    const CDLCorrectionReader& reader = context.reader;
    if (status != XML_STATUS_OK || reader.invalid() || reader.correctionCount() == 0) {
        return std::nullopt;
    }

    const auto slope = triple(reader.field("Slope"));
    const auto offset = triple(reader.field("Offset"));
    const auto power = triple(reader.field("Power"));
    if (!slope || !offset || !power) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < 3; ++index) {
        const double s = (*slope)[index];
        const double o = (*offset)[index];
        const double p = (*power)[index];
        if (!std::isfinite(s) || !(s >= 0.0) || !std::isfinite(o) || !std::isfinite(p) || !(p > 0.0)) {
            return std::nullopt;
        }
    }

    double saturation = 1.0;
    if (const auto saturationText = reader.field("Saturation")) {
        const auto number =
            look_file_text::wholeDouble(naming_unicode::trimmingWhiteSpaceAndNewlines(*saturationText));
        if (!number || !std::isfinite(*number) || !(*number >= 0.0)) {
            return std::nullopt;
        }
        saturation = *number;
    }

    Result result;
    result.slope = *slope;
    result.offset = *offset;
    result.power = *power;
    result.saturation = saturation;
    result.processingStyle = reader.style();
    result.amount = reader.amount();
    result.correctionCount = reader.correctionCount();
    return result;
}

QMExpected<std::string, CDLParse::DocumentError> CDLParse::loadDocument(const std::filesystem::path& file) {
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = true;
    auto bytes = QMBoundedFileIO::readRegularFile(file, maximumFileBytes, options);
    if (!bytes) {
        return QMUnexpected(DocumentError::invalidFile);
    }
    std::string text(bytes->begin(), bytes->end());
    if (!naming_unicode::isValidUTF8(text)) {
        return QMUnexpected(DocumentError::invalidFile);
    }
    return text;
}

std::string CDLParse::metadataMarker(CDLProcessingStyle style, double amount) {
    return "<!-- MirelvastCDL:v1 style=" + std::to_string(style.rawValue()) +
           " amount=" + look_file_text::formattedMixAmount(amount) + " -->";
}
