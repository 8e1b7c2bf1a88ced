// Delimiter detection and the row tokenizer of the CSV reader. Both walk user-perceived
// characters, so CR LF is one line break and a quote or delimiter carrying a combining mark is
// ordinary text.

#include "ScriptCsvDelimiterDetection.h"
#include "ScriptCsvText.h"

#include <QMScriptImport/ScriptCsvParser.h>
#include <array>
#include <cstddef>
#include <utility>

namespace {

constexpr std::array<char, 3> delimiterCandidates{',', '\t', ';'};
constexpr int recordsToExamine = 5;

bool isSingle(std::string_view cluster, char character) {
    return cluster.size() == 1 && cluster.front() == character;
}

} // namespace

namespace script_csv_detail {

QMExpected<char, ScriptImportCancelled> detectDelimiter(std::string_view text,
                                                        const ScriptImportCancellationCheck& isCancelled) {
    std::array<std::int64_t, delimiterCandidates.size()> counts{};
    bool insideQuotes = false;
    bool recordHasContent = false;
    int records = 0;
    std::size_t characterIndex = 0;
    script_import_text::ClusterWalker walker(text);
    while (records < recordsToExamine) {
        if (characterIndex % charactersPerCancellationCheck == 0 &&
            qm_script_import::isCancelled(isCancelled)) {
            return QMUnexpected(ScriptImportCancelled{});
        }
        const auto cluster = walker.next();
        if (!cluster) {
            break;
        }
        ++characterIndex;
        if (isSingle(cluster->text, '"')) {
            insideQuotes = !insideQuotes;
            recordHasContent = true;
            continue;
        }
        if (insideQuotes) {
            continue;
        }
        if (script_import_text::isLineBreak(cluster->firstScalar)) {
            if (recordHasContent) {
                ++records;
            }
            insideQuotes = false;
            recordHasContent = false;
            continue;
        }
        if (!script_import_text::isWhiteSpace(cluster->firstScalar)) {
            recordHasContent = true;
        }
        for (std::size_t index = 0; index < delimiterCandidates.size(); ++index) {
            if (isSingle(cluster->text, delimiterCandidates[index])) {
                counts[index] += 1;
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t index = 1; index < delimiterCandidates.size(); ++index) {
        if (counts[index] > counts[best]) {
            best = index;
        }
    }
    return delimiterCandidates[best];
}

} // namespace script_csv_detail

char ScriptImportCSVParser::detectDelimiter(std::string_view text) {
    return script_csv_detail::detectDelimiter(text, {}).value();
}

namespace {

using ParseError = ScriptImportCSVParser::ParseError;
using Field = ScriptImportCSVParser::Field;

// The tokenizer's state for one text.
class RowTokenizer {
public:
    RowTokenizer(char delimiter, const ScriptImportCSVParser::RowHandler& body,
                 const ScriptImportCancellationCheck& isCancelled)
        : delimiter_(delimiter), body_(body), isCancelled_(isCancelled) {}

    std::optional<ParseError> consume(std::string_view text) {
        script_import_text::ClusterWalker walker(text);
        std::size_t characterIndex = 0;
        while (const auto cluster = walker.next()) {
            // By characters, not rows: one row may hold most of the file.
            if (++characterIndex % script_csv_detail::charactersPerCancellationCheck == 0 &&
                qm_script_import::isCancelled(isCancelled_)) {
                return ParseError(ScriptImportCancelled{});
            }
            if (auto failure = handle(*cluster)) {
                return failure;
            }
        }
        if (!field_.empty() || !row_.empty()) {
            if (auto failure = endField()) {
                return failure;
            }
            return endRow();
        }
        return {};
    }

private:
    std::optional<ParseError> handle(const script_import_text::Cluster& cluster) {
        const bool isQuote = isSingle(cluster.text, '"');
        if (pendingQuote_) {
            if (isQuote) {
                pendingQuote_ = false;
                return append("\"");
            }
            // The quote closed the quoted section; the character is read as unquoted text.
            pendingQuote_ = false;
            insideQuotes_ = false;
        } else if (insideQuotes_) {
            if (isQuote) {
                pendingQuote_ = true;
                return {};
            }
            return append(cluster.text);
        }
        if (isSingle(cluster.text, delimiter_)) {
            return endField();
        }
        if (script_import_text::isLineBreak(cluster.firstScalar)) {
            if (auto failure = endField()) {
                return failure;
            }
            return endRow();
        }
        if (isQuote && field_.empty() && !openedQuotedSection_) {
            insideQuotes_ = true;
            fieldWasQuoted_ = true;
            openedQuotedSection_ = true;
            return {};
        }
        return append(cluster.text);
    }

    std::optional<ParseError> append(std::string_view characters) {
        if (static_cast<std::int64_t>(field_.size() + characters.size()) >
            FinalDraftSceneListParser::maximumParagraphTextBytes) {
            return ParseError(ScriptImportError::complexityLimit("CSV field is too large"));
        }
        field_.append(characters);
        return {};
    }

    // The row's fields are bounded like its text, so a line of delimiters cannot grow the row
    // without limit.
    std::optional<ParseError> endField() {
        if (static_cast<std::int64_t>(row_.size()) >= ScriptImportCSVParser::maximumFieldCount) {
            return ParseError(ScriptImportError::complexityLimit("too many CSV columns"));
        }
        row_.push_back(Field{std::move(field_), fieldWasQuoted_});
        field_.clear();
        fieldWasQuoted_ = false;
        openedQuotedSection_ = false;
        return {};
    }

    std::optional<ParseError> endRow() {
        if (rowsHandedOver_ >= ScriptImportCSVParser::maximumRowCount) {
            return ParseError(ScriptImportError::complexityLimit("too many CSV rows"));
        }
        std::optional<ParseError> handled;
        if (body_) {
            handled = body_(row_);
        }
        ++rowsHandedOver_;
        // The row's storage is reused; only its fields go.
        row_.clear();
        return handled;
    }

    const char delimiter_;
    const ScriptImportCSVParser::RowHandler& body_;
    const ScriptImportCancellationCheck& isCancelled_;
    std::string field_;
    bool fieldWasQuoted_ = false;
    bool openedQuotedSection_ = false;
    bool insideQuotes_ = false;
    bool pendingQuote_ = false;
    std::vector<Field> row_;
    std::int64_t rowsHandedOver_ = 0;
};

} // namespace

std::optional<ScriptImportCSVParser::ParseError>
ScriptImportCSVParser::forEachRow(std::string_view text, char delimiter, const RowHandler& body,
                                  const ScriptImportCancellationCheck& isCancelled) {
    RowTokenizer tokenizer(delimiter, body, isCancelled);
    return tokenizer.consume(text);
}
