// The CSV reader's import: decoding, delimiter, rows, then header or fixed columns.

#include "ScriptCsvDelimiterDetection.h"
#include "ScriptCsvHeaderDetection.h"

#include <QMScriptImport/ScriptCsvParser.h>
#include <algorithm>

QMExpected<ParsedScriptDocument, ScriptImportCSVParser::ParseError>
ScriptImportCSVParser::parse(std::span<const std::uint8_t> data,
                             const ScriptImportCancellationCheck& isCancelled) {
    if (static_cast<std::uint64_t>(data.size()) >
        static_cast<std::uint64_t>(FinalDraftSceneListParser::maximumInputBytes)) {
        return QMUnexpected(ParseError(
            FinalDraftSceneListParserError::inputTooLarge(FinalDraftSceneListParser::maximumInputBytes)));
    }
    if (qm_script_import::isCancelled(isCancelled)) {
        return QMUnexpected(ParseError(ScriptImportCancelled{}));
    }
    auto decoded = decodeText(data);
    if (!decoded) {
        return QMUnexpected(ParseError(decoded.error()));
    }
    if (qm_script_import::isCancelled(isCancelled)) {
        return QMUnexpected(ParseError(ScriptImportCancelled{}));
    }
    const auto delimiter = script_csv_detail::detectDelimiter(decoded->text, isCancelled);
    if (!delimiter) {
        return QMUnexpected(ParseError(delimiter.error()));
    }

    std::int64_t rowCounter = 0;
    std::optional<ColumnMapping> mapping;
    std::vector<ScriptScene> scenes;
    const RowHandler handleRow = [&](const std::vector<Field>& row) -> std::optional<ParseError> {
        const std::int64_t rowIndex = rowCounter++;
        if (rowIndex % FinalDraftSceneListParser::cancellationCheckStride == 0 &&
            qm_script_import::isCancelled(isCancelled)) {
            return ParseError(ScriptImportCancelled{});
        }
        if (!mapping) {
            const bool blank =
                std::all_of(row.begin(), row.end(), [](const Field& field) { return field.text.empty(); });
            if (blank) {
                return {};
            }
            const auto header = script_csv_detail::headerMapping(row, isCancelled);
            if (!header) {
                return ParseError(ScriptImportCancelled{});
            }
            if (*header) {
                mapping = **header;
                return {};
            }
            mapping = ColumnMapping::positional();
        }
        if (auto read = scene(row, *mapping)) {
            if (static_cast<std::int64_t>(scenes.size()) >= FinalDraftSceneListParser::maximumSceneCount) {
                return ParseError(ScriptImportError::complexityLimit("too many rows"));
            }
            scenes.push_back(std::move(*read));
        }
        return {};
    };
    if (auto failure = forEachRow(decoded->text, *delimiter, handleRow, isCancelled)) {
        return QMUnexpected(std::move(*failure));
    }
    if (!mapping || !mapping->hasSceneIdentity() || scenes.empty()) {
        return QMUnexpected(ParseError(ScriptImportError::noSceneColumn()));
    }

    ScriptImportDiagnostics diagnostics;
    diagnostics.textEncodingName = decoded->encodingName;
    diagnostics.delimiterToken = *delimiter == '\t' ? std::string("TAB") : std::string(1, *delimiter);
    return ParsedScriptDocument(std::move(scenes), {}, std::move(diagnostics));
}
