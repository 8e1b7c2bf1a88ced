// Text extraction from PDF bytes: the helper process opens the document and extracts each page's
// plain text within the budgets; here each page's text is split into trimmed lines with their
// blank-line flags.

#include "Csv/ScriptCsvText.h"
#include "ScriptPdfTextChannel.h"
#include "ScriptPdfTextHelperProcess.h"

#include <QMScriptImport/ScriptPdfParser.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#ifndef QM_SCRIPT_PDF_TEXT_HELPER_BUILD_PATH
#define QM_SCRIPT_PDF_TEXT_HELPER_BUILD_PATH ""
#endif

namespace {

using ParseError = ScriptImportPDFParser::ParseError;
namespace channel = script_pdf_text_channel;
using HelperProcess = ScriptPdfTextHelperProcess;
using Clock = HelperProcess::Clock;

constexpr std::string_view pageTooSlow = "PDF page takes too long to read";
constexpr std::string_view documentTooSlow = "PDF takes too long to read";

// One console line under the import's tag, written with one call; control characters become
// spaces so that a message stays one line.
void logLine(std::string_view text) {
    std::string line = "[QMScriptImport] ";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        line.push_back(byte < 0x20 || byte == 0x7F ? ' ' : character);
    }
    while (line.back() == ' ') {
        line.pop_back();
    }
    line.push_back('\n');
    std::fputs(line.c_str(), stderr);
}

std::optional<std::filesystem::path> helperProgram(const ScriptPdfTextExtraction& extraction) {
    if (!extraction.helperProgram.empty()) {
        return extraction.helperProgram;
    }
    for (const auto& candidate : ScriptPdfTextExtraction::helperProgramCandidates()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::string> helperArguments(const ScriptPdfTextExtraction& extraction) {
    // Processor time only stops a helper whose importer is gone; the budgets end it sooner.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(extraction.documentBudget).count() + 1;
    return {std::to_string(FinalDraftSceneListParser::maximumInputBytes),
            std::to_string(ScriptImportPDFParser::maximumPageCount),
            std::to_string(ScriptImportPDFParser::maximumPageTextBytes),
            std::to_string(std::max<std::int64_t>(extraction.helperAddressSpaceBytes, 1)),
            std::to_string(std::max<std::int64_t>(seconds, 1))};
}

std::string repairedUTF8(std::string text) {
    // The library's text is UTF-8 already; anything ill-formed would break the line rules.
    return QMUTF8IsValid(text) ? std::move(text) : QMUTF8Repaired(text);
}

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
    for (std::size_t offset = 0; offset < text.size();) {
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(text, offset);
        if (decoded.isValid() && script_import_text::isLineBreak(decoded.scalar)) {
            if (auto failure = endPiece(offset)) {
                return failure;
            }
            pieceStart = offset + decoded.length;
        }
        offset += decoded.length;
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

std::vector<std::filesystem::path> ScriptPdfTextExtraction::helperProgramCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        candidates.push_back(program.parent_path() / helperProgramName);
    }
    const std::filesystem::path buildTree(QM_SCRIPT_PDF_TEXT_HELPER_BUILD_PATH);
    if (buildTree.is_absolute()) {
        candidates.push_back(buildTree);
    }
    return candidates;
}

QMExpected<ParsedScriptDocument, ScriptImportPDFParser::ParseError>
ScriptImportPDFParser::parse(std::span<const std::uint8_t> data,
                             const ScriptImportCancellationCheck& isCancelled,
                             const ScriptPdfTextExtraction& extraction) {
    if (static_cast<std::uint64_t>(data.size()) >
        static_cast<std::uint64_t>(FinalDraftSceneListParser::maximumInputBytes)) {
        return QMUnexpected(ParseError(
            FinalDraftSceneListParserError::inputTooLarge(FinalDraftSceneListParser::maximumInputBytes)));
    }
    if (qm_script_import::isCancelled(isCancelled)) {
        return cancelled();
    }
    const auto program = helperProgram(extraction);
    if (!program) {
        logLine("PDF text helper " + std::string(ScriptPdfTextExtraction::helperProgramName) +
                " is neither beside the program nor in the build tree");
        return QMUnexpected(ParseError(ScriptImportError::unreadablePDF()));
    }
    const Clock::time_point started = Clock::now();
    const Clock::time_point documentDeadline = started + extraction.documentBudget;
    auto process = HelperProcess::start(*program, helperArguments(extraction), data, maximumPageTextBytes);
    if (!process) {
        logLine("PDF text helper did not start: " + process.error());
        return QMUnexpected(ParseError(ScriptImportError::unreadablePDF()));
    }
    const auto helperFailed = [&](std::string_view what) {
        const auto ending = process->end();
        logLine("PDF text helper " + std::string(what) + " (" + ending.value_or("ended") + ")");
        return QMUnexpected(ParseError(ScriptImportError::unreadablePDF()));
    };
    // The next frame that is not a library message; those go to the log on the way.
    const auto nextFrame = [&](Clock::time_point deadline,
                               std::string_view lateDetail) -> QMExpected<HelperProcess::Frame, ParseError> {
        while (true) {
            auto frame = process->next(deadline, isCancelled);
            if (!frame) {
                switch (frame.error()) {
                case HelperProcess::ReadFailure::cancelled:
                    return cancelled();
                case HelperProcess::ReadFailure::deadline:
                    return QMUnexpected(
                        ParseError(ScriptImportError::complexityLimit(std::string(lateDetail))));
                case HelperProcess::ReadFailure::ended:
                    return helperFailed("ended early");
                case HelperProcess::ReadFailure::malformed:
                    return helperFailed("wrote a malformed frame");
                }
            }
            if (frame->kind == channel::FrameKind::libraryMessage) {
                logLine("PDF library: " + frame->payload);
                continue;
            }
            if (frame->kind == channel::FrameKind::outOfMemory) {
                return QMUnexpected(
                    ParseError(ScriptImportError::complexityLimit("PDF needs too much memory")));
            }
            return std::move(frame).value();
        }
    };

    auto opened = nextFrame(documentDeadline, documentTooSlow);
    if (!opened) {
        return QMUnexpected(std::move(opened.error()));
    }
    if (opened->kind != channel::FrameKind::opened || opened->payload.size() != channel::openedPayloadBytes) {
        return helperFailed("did not report the document");
    }
    const auto status = static_cast<channel::OpenStatus>(opened->payload[0]);
    const std::int64_t pageCount = channel::readInt64(std::string_view(opened->payload).substr(1));
    if (status == channel::OpenStatus::unreadable) {
        return QMUnexpected(ParseError(ScriptImportError::unreadablePDF()));
    }
    if (qm_script_import::isCancelled(isCancelled)) {
        return cancelled();
    }
    if (status == channel::OpenStatus::encrypted) {
        return QMUnexpected(ParseError(ScriptImportError::encryptedPDF()));
    }
    if (status != channel::OpenStatus::readable) {
        return helperFailed("reported an unknown document status");
    }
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
        auto begins = nextFrame(documentDeadline, documentTooSlow);
        if (!begins) {
            return QMUnexpected(std::move(begins.error()));
        }
        if (begins->kind != channel::FrameKind::pageBegins ||
            begins->payload.size() != channel::pageIndexPayloadBytes ||
            channel::readInt64(begins->payload) != index) {
            return helperFailed("reported pages out of order");
        }
        // The page's time runs from here, whatever the helper did before this frame was read.
        const Clock::time_point pageDeadline = Clock::now() + extraction.pageBudget;
        const bool pageBudgetBinds = pageDeadline < documentDeadline;
        auto page = nextFrame(pageBudgetBinds ? pageDeadline : documentDeadline,
                              pageBudgetBinds ? pageTooSlow : documentTooSlow);
        if (!page) {
            return QMUnexpected(std::move(page.error()));
        }
        if (page->kind == channel::FrameKind::pageTextTooLarge) {
            if (qm_script_import::isCancelled(isCancelled)) {
                return cancelled();
            }
            return QMUnexpected(ParseError(ScriptImportError::complexityLimit("PDF page text is too large")));
        }
        if (page->kind != channel::FrameKind::pageText) {
            return helperFailed("did not report a page's text");
        }
        if (page->payload.empty()) {
            continue;
        }
        if (qm_script_import::isCancelled(isCancelled)) {
            return cancelled();
        }
        const std::string text = repairedUTF8(std::move(page->payload));
        totalCharacters += characterCount(text);
        if (totalCharacters > maximumTotalCharacters) {
            return QMUnexpected(ParseError(ScriptImportError::complexityLimit("PDF text is too large")));
        }
        if (auto failure = appendLines(text, index + 1, lines, isCancelled)) {
            return QMUnexpected(std::move(*failure));
        }
    }
    auto finished = nextFrame(documentDeadline, documentTooSlow);
    if (!finished) {
        return QMUnexpected(std::move(finished.error()));
    }
    if (finished->kind != channel::FrameKind::finished) {
        return helperFailed("reported more than the document's pages");
    }
    process->end();
    return parse(ArrayScriptTextSource(pageCount, std::move(lines)), isCancelled);
}
