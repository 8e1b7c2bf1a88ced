// Reads an FDX document with expat. The reader is configured so that untrusted input can never make
// it load anything or expand entities: no external entity handler is installed, parameter entities
// and external DTD subsets are never parsed, and any entity declaration or reference to an
// undeclared entity stops the reader, so an entity expansion bomb is refused before it expands.
#include "Assembler/ScriptCharacterSets.h"
#include "Assembler/ScriptImportCounting.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>
#include <expat.h>
#include <memory>

namespace {

using Limits = FinalDraftSceneListParser;

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

std::optional<std::string> attribute(const XML_Char** attributes, std::string_view name) {
    for (std::size_t i = 0; attributes != nullptr && attributes[i] != nullptr && attributes[i + 1] != nullptr;
         i += 2) {
        if (name == attributes[i]) {
            return std::string(attributes[i + 1]);
        }
    }
    return std::nullopt;
}

// The callbacks' state for one document; discarded after it.
class Delegate {
public:
    struct Paragraph {
        std::optional<std::string> type;
        std::optional<std::string> number;
        std::optional<std::string> page;
        std::vector<std::string> textRuns;
    };

    Delegate(XML_Parser parser, const ScriptImportCancellationCheck& isCancelled,
             script_character_sets::WorkCounts* counts)
        : parser_(parser), isCancelled_(isCancelled), counts_(counts),
          uniqueCharacterKeys_(script_character_sets::makeKeySet(counts)),
          lastSceneCharacterKeys_(script_character_sets::makeKeySet(counts)) {}

    bool sawFinalDraftRoot = false;
    std::optional<std::string> documentType;
    std::vector<ScriptScene> scenes;
    std::vector<std::string> smartTypeCharacters;
    std::vector<std::string> spokenCharacters;
    std::optional<std::string> parseError;
    std::optional<FinalDraftSceneListParserError> limitError;
    bool cancelled = false;

    void elementStarted(std::string_view name, const XML_Char** attributes) {
        if (stopped_) {
            return;
        }
        const std::size_t parentDepth = stack_.size();
        stack_.emplace_back(name);
        ++elementCount_;
        if (elementCount_ % Limits::cancellationCheckStride == 0 &&
            qm_script_import::isCancelled(isCancelled_)) {
            cancelled = true;
            stop();
            return;
        }
        if (elementCount_ > Limits::maximumElementCount) {
            fail("too many XML elements");
            return;
        }
        if (static_cast<std::int64_t>(stack_.size()) > Limits::maximumElementDepth) {
            fail("XML nesting is too deep");
            return;
        }
        if (parentDepth == 0) {
            if (name == "FinalDraft") {
                sawFinalDraftRoot = true;
                documentType = attribute(attributes, "DocumentType");
            }
            return;
        }
        const std::string_view parent = stack_[parentDepth - 1];
        const std::string_view grandparent =
            parentDepth >= 2 ? std::string_view(stack_[parentDepth - 2]) : "";
        if (name == "Paragraph" && parentDepth == 2 && parent == "Content" && grandparent == "FinalDraft") {
            Paragraph opened;
            opened.type = attribute(attributes, "Type");
            opened.number = attribute(attributes, "Number");
            if (opened.number && opened.number->empty()) {
                opened.number.reset();
            }
            paragraph_ = std::move(opened);
            paragraphTextBytes_ = 0;
            return;
        }
        if (paragraph_) {
            if (name == "Text" && parent == "Paragraph") {
                textBuffer_ = std::string();
                return;
            }
            if (name == "SceneProperties") {
                paragraph_->page = attribute(attributes, "Page");
                return;
            }
        }
        if (name == "Character" && parentDepth >= 2 && parent == "Characters" && grandparent == "SmartType") {
            smartCharacterBuffer_ = std::string();
            smartCharacterBytes_ = 0;
        }
    }

    void characterData(std::string_view text) {
        if (stopped_) {
            return;
        }
        if (textBuffer_) {
            paragraphTextBytes_ += static_cast<std::int64_t>(text.size());
            if (paragraphTextBytes_ > Limits::maximumParagraphTextBytes) {
                fail("paragraph text is too large");
                return;
            }
            textBuffer_->append(text);
        } else if (smartCharacterBuffer_) {
            smartCharacterBytes_ += static_cast<std::int64_t>(text.size());
            if (smartCharacterBytes_ > Limits::maximumParagraphTextBytes) {
                fail("character text is too large");
                return;
            }
            smartCharacterBuffer_->append(text);
        }
    }

    void elementEnded(std::string_view name) {
        if (stopped_) {
            return;
        }
        if (name == "Text" && textBuffer_) {
            if (paragraph_) {
                paragraph_->textRuns.push_back(std::move(*textBuffer_));
            }
            textBuffer_.reset();
        } else if (name == "Character" && smartCharacterBuffer_) {
            if (auto normalized = Limits::normalizedCharacter(*smartCharacterBuffer_, false)) {
                registerCharacter(script_character_sets::foldedKey(*normalized, counts_));
                smartTypeCharacters.push_back(std::move(*normalized));
            }
            smartCharacterBuffer_.reset();
        } else if (name == "Paragraph" && paragraph_) {
            closeParagraph();
        }
        if (!stack_.empty()) {
            stack_.pop_back();
        }
    }

    // Refuses the document with the reader's own message; the first refusal stays.
    void refuse(std::string message) {
        if (stopped_) {
            return;
        }
        parseError = std::move(message);
        stop();
    }

private:
    void closeParagraph() {
        Paragraph closed = std::move(*paragraph_);
        paragraph_.reset();
        std::string text;
        for (const std::string& run : closed.textRuns) {
            text += run;
        }
        if (closed.type == "Scene Heading") {
            if (static_cast<std::int64_t>(scenes.size()) >= Limits::maximumSceneCount) {
                fail("too many scenes");
                return;
            }
            ScriptScene scene;
            scene.id = QMUUID::random();
            scene.number = std::move(closed.number);
            scene.slug = std::move(text);
            scene.page = std::move(closed.page);
            scenes.push_back(std::move(scene));
            lastSceneCharacterKeys_.clear();
        } else if (closed.type == "Character") {
            auto normalized = Limits::normalizedCharacter(text, true);
            if (!normalized) {
                return;
            }
            // One fold per cue serves both the script-wide count and the scene's cast.
            std::string key = script_character_sets::foldedKey(*normalized, counts_);
            registerCharacter(key);
            spokenCharacters.push_back(*normalized);
            if (!scenes.empty() && lastSceneCharacterKeys_.insert(std::move(key)).second) {
                scenes.back().characters.push_back(std::move(*normalized));
            }
        }
    }

    void registerCharacter(const std::string& key) {
        const bool inserted = uniqueCharacterKeys_.insert(key).second;
        if (inserted &&
            static_cast<std::int64_t>(uniqueCharacterKeys_.size()) > Limits::maximumUniqueCharacterCount) {
            fail("too many unique characters");
        }
    }

    void fail(const char* reason) {
        if (limitError) {
            return;
        }
        limitError = FinalDraftSceneListParserError::complexityLimit(reason);
        stop();
    }

    void stop() {
        stopped_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    const ScriptImportCancellationCheck& isCancelled_;
    script_character_sets::WorkCounts* counts_;
    bool stopped_ = false;
    std::vector<std::string> stack_;
    std::optional<Paragraph> paragraph_;
    std::optional<std::string> textBuffer_;
    std::optional<std::string> smartCharacterBuffer_;
    std::int64_t paragraphTextBytes_ = 0;
    std::int64_t smartCharacterBytes_ = 0;
    std::int64_t elementCount_ = 0;
    script_character_sets::KeySet uniqueCharacterKeys_;
    // Folded names of the last scene's cast, so that a cue is looked up rather than compared with
    // every name already in the scene.
    script_character_sets::KeySet lastSceneCharacterKeys_;
};

Delegate& delegateOf(void* userData) {
    return *static_cast<Delegate*>(userData);
}

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    delegateOf(userData).elementStarted(name, attributes);
}

void XMLCALL onEnd(void* userData, const XML_Char* name) {
    delegateOf(userData).elementEnded(name);
}

void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
    delegateOf(userData).characterData(std::string_view(text, static_cast<std::size_t>(length)));
}

void XMLCALL onEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    delegateOf(userData).refuse("entity declarations are not allowed");
}

void XMLCALL onSkippedEntity(void* userData, const XML_Char*, int) {
    delegateOf(userData).refuse("reference to an undeclared or external entity");
}

std::string readerMessage(XML_Parser parser) {
    const XML_Error code = XML_GetErrorCode(parser);
    const XML_LChar* text = XML_ErrorString(code);
    if (code == XML_ERROR_NONE || text == nullptr) {
        return "Unknown XML error";
    }
    return std::string(text) + " (line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
           std::to_string(XML_GetCurrentColumnNumber(parser)) + ")";
}

} // namespace

QMExpected<ParsedScriptDocument, FinalDraftSceneListParser::DocumentError>
FinalDraftSceneListParser::parseDocument(std::span<const std::uint8_t> data,
                                         const ScriptImportCancellationCheck& isCancelled) {
    return script_import_counting::parseFinalDraftDocument(data, isCancelled, nullptr);
}

QMExpected<ParsedScriptDocument, FinalDraftSceneListParser::DocumentError>
script_import_counting::parseFinalDraftDocument(std::span<const std::uint8_t> data,
                                                const ScriptImportCancellationCheck& isCancelled,
                                                script_character_sets::WorkCounts* counts) {
    using DocumentError = FinalDraftSceneListParser::DocumentError;
    constexpr std::int64_t maximumInputBytes = FinalDraftSceneListParser::maximumInputBytes;
    if (static_cast<std::int64_t>(data.size()) > maximumInputBytes) {
        return QMUnexpected(DocumentError(FinalDraftSceneListParserError::inputTooLarge(maximumInputBytes)));
    }
    // No namespace processing: element names are compared exactly as written, prefixes included.
    ParserHandle parser(XML_ParserCreate(nullptr));
    if (!parser) {
        return QMUnexpected(DocumentError(FinalDraftSceneListParserError::malformedXML("Unknown XML error")));
    }
    Delegate delegate(parser.get(), isCancelled, counts);
    XML_SetUserData(parser.get(), &delegate);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), onSkippedEntity);

    const auto status = XML_Parse(parser.get(), reinterpret_cast<const char*>(data.data()),
                                  static_cast<int>(data.size()), XML_TRUE);
    if (status == XML_STATUS_OK) {
        if (!delegate.sawFinalDraftRoot) {
            return QMUnexpected(DocumentError(FinalDraftSceneListParserError::invalidRoot()));
        }
        if (delegate.documentType != "Script") {
            return QMUnexpected(DocumentError(
                FinalDraftSceneListParserError::unsupportedDocumentType(delegate.documentType)));
        }
        std::vector<std::string> rawCharacters = std::move(delegate.smartTypeCharacters);
        rawCharacters.insert(rawCharacters.end(), std::make_move_iterator(delegate.spokenCharacters.begin()),
                             std::make_move_iterator(delegate.spokenCharacters.end()));
        return ParsedScriptDocument(std::move(delegate.scenes), std::move(rawCharacters));
    }
    if (delegate.cancelled) {
        return QMUnexpected(DocumentError(ScriptImportCancelled{}));
    }
    if (delegate.limitError) {
        return QMUnexpected(DocumentError(*delegate.limitError));
    }
    return QMUnexpected(DocumentError(FinalDraftSceneListParserError::malformedXML(
        delegate.parseError.value_or(readerMessage(parser.get())))));
}

QMExpected<ScreenplaySceneList, FinalDraftSceneListParser::ParseError>
FinalDraftSceneListParser::parse(std::span<const std::uint8_t> data,
                                 std::optional<std::string> sourceFilename,
                                 const ScriptImportCancellationCheck& isCancelled) {
    auto document = parseDocument(data, isCancelled);
    if (!document) {
        return std::visit([](const auto& error) { return QMUnexpected(ParseError(error)); },
                          document.error());
    }
    auto list = ScriptSceneListAssembler::assemble(std::move(*document), std::move(sourceFilename),
                                                   ScriptImportFormat::finalDraft, isCancelled);
    if (!list) {
        return std::visit([](const auto& error) { return QMUnexpected(ParseError(error)); }, list.error());
    }
    return std::move(*list);
}
