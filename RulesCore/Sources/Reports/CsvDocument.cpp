// The comma-separated shot report: a fixed header, one line per take, optional extra columns.

#include "Reports/ReportDocument.h"
#include "Reports/ReportTexts.h"

#include <RulesCore/qm_core_report.h>
#include <cstddef>
#include <cstdint>

namespace {

using qm_core_detail::report::ReportWriter;
using qm_core_detail::report::TextView;
using qm_core_detail::report::viewOf;

constexpr const char* kHeader =
    "Clip,Scene,Shot,Take,Reel,Camera,Make,Model,Codec,InputColorSpace,OutputColorSpace,Timecode,Duration,"
    "Recorded,ISO,WB(K),Tint,Shutter,Lens(mm),Stop,FPS,CDL,Slope,Offset,Power,Lift,Sat,Amount%,LUT,File,Size("
    "MB),"
    "Test,REH,Circle,Rating,Composite,ND,StopType";

constexpr std::size_t kMaximumExtraIndexCount = std::size_t{1} << 61;

// Zero-based column positions of the cells computed from the row record; every other column up to
// the Episode column is the text of its index.
enum Column : std::size_t {
    kCdlColumn = 21,
    kTestColumn = 31,
    kRehColumn = 32,
    kCircleColumn = 33,
    kRatingColumn = 34,
    kCompositeColumn = 35,
    kFixedColumnCount = 38,
    kEpisodeColumn = 38,
};

struct MaskedText {
    TextView text;
    TextView mask;
};

// A byte that is part of the CSV syntax must be quoted wherever it stands: inside a multi-byte
// cluster (a quote or comma under a combining mark, a CR LF pair) it still splits cells or lines
// for every reader, so quoting and quote doubling look at the bytes, not at the mask. A lone CR
// ends a record for common readers too, so it is quoted like LF. The mask decides only whether
// the first byte is a standalone character that needs the formula guard.
bool needsQuotes(TextView text) {
    for (std::size_t i = 0; i < text.length; ++i) {
        const std::uint8_t byte = text[i];
        if (byte == '\n' || byte == '\r' || byte == '"' || byte == ',') {
            return true;
        }
    }
    return false;
}

bool needsGuard(const MaskedText& cell) {
    if (cell.text.empty() || cell.mask[0] == 0) {
        return false;
    }
    const std::uint8_t first = cell.text[0];
    return first == '\t' || first == '+' || first == '=' || first == '@';
}

void putEscaped(ReportWriter& writer, const MaskedText& cell) {
    const bool quoted = needsQuotes(cell.text);
    if (quoted) {
        writer.put('"');
    }
    if (needsGuard(cell)) {
        writer.put('\'');
    }
    for (std::size_t i = 0; i < cell.text.length; ++i) {
        const std::uint8_t byte = cell.text[i];
        if (byte == '"') {
            writer.put('"');
        }
        writer.put(byte);
    }
    if (quoted) {
        writer.put('"');
    }
}

struct CsvInput {
    const QMCoreReportText* texts;
    const QMCoreReportText* masks;
    const QMCoreReportCSVRow* rows;
    std::size_t rowCount;
    const std::uint32_t* indices;
    const std::uint32_t* extraIndices;
    std::size_t extraColumnCount;

    MaskedText cell(std::uint32_t index) const {
        return MaskedText{viewOf(texts[index]), viewOf(masks[index])};
    }
};

bool anyEpisode(const CsvInput& input) {
    for (std::size_t row = 0; row < input.rowCount; ++row) {
        if (input.rows[row].episode_present != 0) {
            return true;
        }
    }
    return false;
}

const char* computedCell(const QMCoreReportCSVRow& row, std::size_t column) {
    switch (column) {
    case kCdlColumn:
        return row.cdl_enabled != 0 ? "on" : "off";
    case kTestColumn:
        return row.is_test != 0 ? "TEST" : "";
    case kRehColumn:
        return row.rehearsal != 0 ? "REH" : "";
    case kCircleColumn:
        return row.circled != 0 ? "CIRCLE" : "";
    case kRatingColumn:
        return row.rating > 0 ? "GOOD" : (row.rating < 0 ? "BAD" : "");
    case kCompositeColumn:
        if (row.composite_present == 0) {
            return "";
        }
        return row.composite_baked != 0 ? "BAKED" : "PREVIEW";
    default:
        return nullptr;
    }
}

bool emitCsv(ReportWriter& writer, const CsvInput& input) {
    const bool withEpisode = anyEpisode(input);
    const std::size_t columns = withEpisode ? kEpisodeColumn + 1 : kFixedColumnCount;
    writer.putText(kHeader);
    if (withEpisode) {
        writer.putText(",Episode");
    }
    for (std::size_t extra = 0; extra < input.extraColumnCount; ++extra) {
        writer.put(',');
        putEscaped(writer, input.cell(input.extraIndices[extra]));
    }
    for (std::size_t row = 0; row < input.rowCount; ++row) {
        writer.put('\n');
        const std::uint32_t* rowIndices = input.indices + row * QM_CORE_REPORT_CSV_INDICES_PER_ROW;
        for (std::size_t column = 0; column < columns; ++column) {
            if (column != 0) {
                writer.put(',');
            }
            if (const char* word = computedCell(input.rows[row], column)) {
                writer.putText(word);
            } else {
                putEscaped(writer, input.cell(rowIndices[column]));
            }
        }
        const std::uint32_t* rowExtras = input.extraIndices + (row + 1) * input.extraColumnCount;
        for (std::size_t extra = 0; extra < input.extraColumnCount; ++extra) {
            writer.put(',');
            putEscaped(writer, input.cell(rowExtras[extra]));
        }
    }
    return true;
}

bool masksMatchTexts(const QMCoreReportText* texts, const QMCoreReportText* masks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (masks[i].length != texts[i].length || (texts[i].length > 0 && masks[i].bytes == nullptr)) {
            return false;
        }
    }
    return true;
}

bool csvArgumentsAreValid(const QMCoreReportText* texts, const QMCoreReportText* masks, std::size_t textCount,
                          const QMCoreReportCSVRow* rows, std::size_t rowCount, const std::uint32_t* indices,
                          std::size_t indexCount, const std::uint32_t* extraIndices,
                          std::size_t extraColumnCount, std::size_t extraIndexCount, const std::uint8_t* out,
                          std::size_t capacity) {
    using namespace qm_core_detail::report;
    if (textCount >= kMaximumTableCount || rowCount >= kMaximumTableCount) {
        return false;
    }
    if (indexCount != rowCount * QM_CORE_REPORT_CSV_INDICES_PER_ROW) {
        return false;
    }
    if (textCount > 0 && (texts == nullptr || masks == nullptr)) {
        return false;
    }
    if (rowCount > 0 && (rows == nullptr || indices == nullptr)) {
        return false;
    }
    if (!capacityIsValid(out, capacity)) {
        return false;
    }
    std::size_t expectedExtras = 0;
    if (extraIndexCount >= kMaximumExtraIndexCount ||
        __builtin_mul_overflow(extraColumnCount, rowCount + 1, &expectedExtras) ||
        expectedExtras != extraIndexCount || (extraIndexCount > 0 && extraIndices == nullptr)) {
        return false;
    }
    return textsAreValid(texts, textCount) && masksMatchTexts(texts, masks, textCount) &&
           textLengthsFitSigned(texts, textCount) && indicesAreBelow(indices, indexCount, textCount) &&
           indicesAreBelow(extraIndices, extraIndexCount, textCount);
}

} // namespace

extern "C" QMCoreReportWriteResult
qm_core_report_csv_document_extended(const QMCoreReportText* texts, const QMCoreReportText* masks,
                                     size_t text_count, const QMCoreReportCSVRow* rows, size_t row_count,
                                     const uint32_t* indices, size_t index_count,
                                     const uint32_t* extra_indices, size_t extra_column_count,
                                     size_t extra_index_count, uint8_t* out, size_t capacity) {
    if (!csvArgumentsAreValid(texts, masks, text_count, rows, row_count, indices, index_count, extra_indices,
                              extra_column_count, extra_index_count, out, capacity)) {
        return qm_core_detail::report::refusedResult();
    }
    const CsvInput input{texts, masks, rows, row_count, indices, extra_indices, extra_column_count};
    return qm_core_detail::report::runDocument([&](ReportWriter& writer) { return emitCsv(writer, input); },
                                               out, capacity);
}

extern "C" QMCoreReportWriteResult
qm_core_report_csv_document(const QMCoreReportText* texts, const QMCoreReportText* masks, size_t text_count,
                            const QMCoreReportCSVRow* rows, size_t row_count, const uint32_t* indices,
                            size_t index_count, uint8_t* out, size_t capacity) {
    return qm_core_report_csv_document_extended(texts, masks, text_count, rows, row_count, indices,
                                                index_count, nullptr, 0, 0, out, capacity);
}
