// Text extraction from PDF bytes with poppler: the document's pages, each page's plain text split
// into trimmed lines with their blank-line flags.

#include "ScriptCsvText.h"
#include "TextGraphemeClusters.h"

#include <QMSettings/ScriptPdfParser.h>
#include <memory>
#include <poppler-document.h>
#include <poppler-page.h>
#include <unicode/utf8.h>

namespace {

using ParseError = ScriptImportPDFParser::ParseError;

QMUnexpected<ParseError> cancelled() {
    return QMUnexpected(ParseError(ScriptImportCancelled{}));
}

// Splits at every newline scalar (so CR LF leaves an empty piece between) and appends the
// non-blank pieces as lines of the page.
std::optional<ParseError> appendLines(std::string_view text, std::int64_t page,
                                      std::vector<ScriptSourceLine>& lines,
                                      const ScriptImportCancellationCheck& isCancelled) {
    bool blank = true;
    std::int64_t pieceIndex = 0;
    std::size_t pieceStart = 0;
    const auto endPiece = [&](std::size_t pieceEnd) -> std::optional<ParseError> {
        if (pieceIndex % FinalDraftSceneListParser::cancellationCheckStride == 0 &&
            qm_script_import::isCancelled(isCancelled)) {
            return ParseError(ScriptImportCancelled{});
        }
        ++pieceIndex;
        const std::string_view piece =
            script_import_text::trimmed(text.substr(pieceStart, pieceEnd - pieceStart));
        if (piece.empty()) {
            blank = true;
            return std::nullopt;
        }
        lines.push_back(ScriptSourceLine{page, std::string(piece), blank});
        blank = false;
        return std::nullopt;
    };
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 scalar = 0;
        U8_NEXT(text.data(), offset, length, scalar);
        if (scalar >= 0 && script_import_text::isLineBreak(static_cast<char32_t>(scalar))) {
            if (auto failure = endPiece(static_cast<std::size_t>(start))) {
                return failure;
            }
            pieceStart = static_cast<std::size_t>(offset);
        }
    }
    return endPiece(text.size());
}

std::int64_t characterCount(std::string_view text) {
    std::int64_t count = 0;
    script_import_text::ClusterWalker walker(text);
    while (walker.next()) {
        ++count;
    }
    return count;
}

} // namespace

QMExpected<ParsedScriptDocument, ScriptImportPDFParser::ParseError>
ScriptImportPDFParser::parse(std::span<const std::uint8_t> data,
                             const ScriptImportCancellationCheck& isCancelled) {
    if (static_cast<std::uint64_t>(data.size()) >
        static_cast<std::uint64_t>(FinalDraftSceneListParser::maximumInputBytes)) {
        return QMUnexpected(ParseError(
            FinalDraftSceneListParserError::inputTooLarge(FinalDraftSceneListParser::maximumInputBytes)));
    }
    if (qm_script_import::isCancelled(isCancelled)) {
        return cancelled();
    }
    // poppler reads the bytes in place; they outlive the document.
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
        reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size())));
    if (!document) {
        return QMUnexpected(ParseError(ScriptImportError::unreadablePDF()));
    }
    if (qm_script_import::isCancelled(isCancelled)) {
        return cancelled();
    }
    // A locked document is an encrypted one; the library cannot always tell the encryption of a
    // document it failed to open, so the lock alone decides.
    if (document->is_locked()) {
        document->unlock(std::string(), std::string());
        if (document->is_locked()) {
            return QMUnexpected(ParseError(ScriptImportError::encryptedPDF()));
        }
    }
    const std::int64_t pageCount = document->pages();
    if (pageCount < 1) {
        return QMUnexpected(ParseError(ScriptImportError::unreadablePDF()));
    }
    if (pageCount > maximumPageCount) {
        return QMUnexpected(ParseError(ScriptImportError::complexityLimit("too many PDF pages")));
    }

    std::vector<ScriptSourceLine> lines;
    std::int64_t totalCharacters = 0;
    for (std::int64_t index = 0; index < pageCount; ++index) {
        if (qm_script_import::isCancelled(isCancelled)) {
            return cancelled();
        }
        const std::unique_ptr<poppler::page> page(document->create_page(static_cast<int>(index)));
        if (!page) {
            continue;
        }
        const poppler::byte_array encoded = page->text().to_utf8();
        if (encoded.empty()) {
            continue;
        }
        if (qm_script_import::isCancelled(isCancelled)) {
            return cancelled();
        }
        if (static_cast<std::int64_t>(encoded.size()) > maximumPageTextBytes) {
            return QMUnexpected(ParseError(ScriptImportError::complexityLimit("PDF page text is too large")));
        }
        std::string text(encoded.begin(), encoded.end());
        // The library's text is UTF-8 already; anything ill-formed would break the line rules.
        if (!text_grapheme_clusters::isWellFormedUTF8(text)) {
            std::string repaired;
            std::int32_t offset = 0;
            const auto length = static_cast<std::int32_t>(text.size());
            while (offset < length) {
                UChar32 scalar = 0;
                U8_NEXT(text.data(), offset, length, scalar);
                script_import_text::appendUTF8(repaired,
                                               scalar < 0 ? U'\uFFFD' : static_cast<char32_t>(scalar));
            }
            text = std::move(repaired);
        }
        totalCharacters += characterCount(text);
        if (totalCharacters > maximumTotalCharacters) {
            return QMUnexpected(ParseError(ScriptImportError::complexityLimit("PDF text is too large")));
        }
        if (auto failure = appendLines(text, index + 1, lines, isCancelled)) {
            return QMUnexpected(std::move(*failure));
        }
    }
    return parse(ArrayScriptTextSource(pageCount, std::move(lines)), isCancelled);
}
