#include "Fixtures/Reports/ReportTextTable.h"

#include <RulesCore/qm_core_report.h>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using report_test::expectRefused;
using report_test::runRoad;
using report_test::TextTable;

const std::string kHeader = "Clip,Scene,Shot,Take,Reel,Camera,Make,Model,Codec,InputColorSpace,"
                            "OutputColorSpace,Timecode,Duration,Recorded,"
                            "ISO,WB(K),Tint,Shutter,Lens(mm),Stop,FPS,CDL,Slope,Offset,Power,Lift,Sat,Amount%"
                            ",LUT,File,Size(MB),Test,REH,"
                            "Circle,Rating,Composite,ND,StopType";

struct CsvFixture {
    TextTable table;
    std::vector<QMCoreReportCSVRow> rows;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> extras;
    std::size_t extraColumns = 0;

    // cells[i] is the text of column i + 1; computed columns get a text that must not appear.
    void addRow(const QMCoreReportCSVRow& row, const std::array<std::string, 39>& cells) {
        rows.push_back(row);
        for (const std::string& cell : cells) {
            indices.push_back(table.add(cell));
        }
    }

    void addExtraColumn(const std::string& header) {
        extras.push_back(table.add(header));
        ++extraColumns;
    }

    QMCoreReportWriteResult call(std::uint8_t* out, std::size_t capacity) {
        if (extraColumns == 0) {
            return qm_core_report_csv_document(table.texts(), table.masks(), table.count(), rows.data(),
                                               rows.size(), indices.data(), indices.size(), out, capacity);
        }
        return qm_core_report_csv_document_extended(
            table.texts(), table.masks(), table.count(), rows.data(), rows.size(), indices.data(),
            indices.size(), extras.data(), extraColumns, extras.size(), out, capacity);
    }

    std::string document() {
        return runRoad([&](std::uint8_t* out, std::size_t capacity) { return call(out, capacity); });
    }
};

// A row of plain cells "c1".."c39", with the computed columns marked so that a leak would show.
std::array<std::string, 39> plainCells() {
    std::array<std::string, 39> cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = "c" + std::to_string(i + 1);
    }
    for (std::size_t column : {22, 32, 33, 34, 35, 36}) {
        cells[column - 1] = "LEAK";
    }
    return cells;
}

TEST(ReportCsvDocument, TheHeaderIs253BytesAndAloneWithoutRows) {
    EXPECT_EQ(kHeader.size(), 253u);
    CsvFixture fixture;
    EXPECT_EQ(fixture.document(), kHeader);
}

TEST(ReportCsvDocument, EscapesTextCells) {
    struct Case {
        const char* what;
        std::string text;
        std::string cell;
    };
    const Case cases[] = {
        {"plain", "A001_C001", "A001_C001"},
        {"empty", "", ""},
        {"comma", "a,b", "\"a,b\""},
        {"line feed", "two\nlines", "\"two\nlines\""},
        {"inner quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"formula", "=SUM(A1:A2)", "'=SUM(A1:A2)"},
        {"plus with a quote", "+a\"b", "\"'+a\"\"b\""},
        {"at sign", "@cmd", "'@cmd"},
        {"leading tab", "\tx", "'\tx"},
        {"leading minus", "-5", "-5"},
        {"inner formula signs", "a=b+c@d", "a=b+c@d"},
        {"apostrophe", "it's", "it's"},
        {"non-ASCII", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"guarded and quoted by a comma", "=a,b", "\"'=a,b\""},
        // A CSV syntax byte splits cells or records whatever cluster it belongs to, so these are
        // quoted (and the quote doubled) although their mask bytes are 0.
        {"quote under a combining accent", "x\"\xCC\x81y", "\"x\"\"\xCC\x81y\""},
        {"quote under an accent at the start", "\"\xCC\x81", "\"\"\"\xCC\x81\""},
        {"comma under a combining accent",
         "a,\xCC\x81"
         "b",
         "\"a,\xCC\x81"
         "b\""},
        {"CR LF pair", "one\r\ntwo", "\"one\r\ntwo\""},
        {"lone CR", "one\rtwo", "\"one\rtwo\""},
        // The formula guard looks at the first character: "=" under a combining mark is not one.
        {"equals under a combining accent", "=\xCC\x81x", "=\xCC\x81x"},
    };
    for (const Case& c : cases) {
        CsvFixture fixture;
        fixture.addExtraColumn(c.text);
        EXPECT_EQ(fixture.document(), kHeader + "," + c.cell) << c.what;
    }
}

TEST(ReportCsvDocument, WritesRowsWithComputedCellsAndTheEpisodeColumn) {
    CsvFixture fixture;
    std::array<std::string, 39> first = plainCells();
    first[0] = "A001,C001";
    first[38] = "E01";
    QMCoreReportCSVRow flagged{};
    flagged.episode_present = 1;
    flagged.is_test = 1;
    flagged.rehearsal = 1;
    flagged.circled = 1;
    flagged.rating = 2;
    flagged.cdl_enabled = 1;
    flagged.composite_present = 1;
    flagged.composite_baked = 1;
    fixture.addRow(flagged, first);

    QMCoreReportCSVRow bad{};
    bad.rating = -1;
    bad.composite_present = 1;
    std::array<std::string, 39> second = plainCells();
    second[38] = "not shown without episode_present? no: the column exists, so it is written";
    fixture.addRow(bad, second);

    fixture.addRow(QMCoreReportCSVRow{}, std::array<std::string, 39>{});

    const std::string plainTail = "c23,c24,c25,c26,c27,c28,c29,c30,c31,";
    const std::string expected =
        kHeader + ",Episode\n" +
        "\"A001,C001\",c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20,c21,on," +
        plainTail + "TEST,REH,CIRCLE,GOOD,BAKED,c37,c38,E01\n" +
        "c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20,c21,off," + plainTail +
        ",,,BAD,PREVIEW,c37,c38,\"not shown without episode_present? no: the column exists, so it is "
        "written\"\n" +
        ",,,,,,,,,,,,,,,,,,,,,off,,,,,,,,,,,,,,,,,";
    EXPECT_EQ(fixture.document(), expected);
}

TEST(ReportCsvDocument, WithoutAnyEpisodeTheRowsHave38Cells) {
    CsvFixture fixture;
    std::array<std::string, 39> cells = plainCells();
    cells[38] = "never written";
    fixture.addRow(QMCoreReportCSVRow{}, cells);
    const std::string expected =
        kHeader + "\n" +
        "c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20,c21,off,"
        "c23,c24,c25,c26,c27,c28,c29,c30,c31,,,,,,c37,c38";
    EXPECT_EQ(fixture.document(), expected);
}

TEST(ReportCsvDocument, AppendsExtraColumnsAfterTheLastColumn) {
    CsvFixture fixture;
    std::array<std::string, 39> cells{};
    cells[0] = "take";
    fixture.addRow(QMCoreReportCSVRow{}, cells);
    QMCoreReportCSVRow withEpisode{};
    withEpisode.episode_present = 1;
    cells[0] = "other";
    cells[38] = "E2";
    fixture.addRow(withEpisode, cells);
    fixture.addExtraColumn("Note");
    fixture.addExtraColumn("=Lens, mm");
    fixture.extras.push_back(fixture.table.add("dusk"));
    fixture.extras.push_back(fixture.table.add(""));
    fixture.extras.push_back(fixture.table.add("\xE5\xA4\x9C"));
    fixture.extras.push_back(fixture.table.add("35,0"));
    const std::string empties = ",,,,,,,,,,,,,,,,,,,,";
    const std::string expected = kHeader + ",Episode,Note,\"'=Lens, mm\"\n" + "take" + empties + ",off" +
                                 std::string(18, ',') + "dusk,\n" + "other" + empties + ",off" +
                                 std::string(17, ',') + "E2,\xE5\xA4\x9C,\"35,0\"";
    EXPECT_EQ(fixture.document(), expected);
}

TEST(ReportCsvDocument, RefusesBadArguments) {
    CsvFixture fixture;
    fixture.addRow(QMCoreReportCSVRow{}, plainCells());
    fixture.addExtraColumn("X");
    fixture.extras.push_back(fixture.table.add("x"));
    QMCoreReportText* texts = fixture.table.texts();
    QMCoreReportText* masks = fixture.table.masks();
    const std::size_t count = fixture.table.count();
    const auto* rows = fixture.rows.data();
    const auto* indices = fixture.indices.data();
    const auto* extras = fixture.extras.data();
    std::uint8_t buffer[8];
    auto call = [&](const QMCoreReportText* t, const QMCoreReportText* m, std::size_t textCount,
                    const QMCoreReportCSVRow* r, std::size_t rowCount, const std::uint32_t* i,
                    std::size_t indexCount, const std::uint32_t* e, std::size_t extraColumns,
                    std::size_t extraCount, std::uint8_t* out, std::size_t capacity) {
        return qm_core_report_csv_document_extended(t, m, textCount, r, rowCount, i, indexCount, e,
                                                    extraColumns, extraCount, out, capacity);
    };
    ASSERT_EQ(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 0).status,
              QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);

    expectRefused(call(texts, masks, count, rows, 1, indices, 38, extras, 1, 2, nullptr, 0));
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 1, nullptr, 0));
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 2, 2, nullptr, 0));
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, nullptr, 1, 2, nullptr, 0));
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, SIZE_MAX / 2 + 1, 0, nullptr, 0),
                  "extra columns x (rows + 1) overflows");
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, std::size_t{1} << 60,
                       std::size_t{1} << 61, nullptr, 0),
                  "extra index count of 2^61");
    expectRefused(call(nullptr, masks, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 0));
    expectRefused(call(texts, nullptr, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 0));
    expectRefused(call(texts, masks, count, nullptr, 1, indices, 39, extras, 1, 2, nullptr, 0));
    expectRefused(call(texts, masks, count, rows, 1, nullptr, 39, extras, 1, 2, nullptr, 0));
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 8));
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 2, buffer, SIZE_MAX));
    expectRefused(call(texts, masks, count - 1, rows, 1, indices, 39, extras, 1, 2, nullptr, 0),
                  "the last extra index is no longer below the text count");
    expectRefused(call(texts, masks, std::size_t{1} << 32, rows, 1, indices, 39, extras, 1, 2, nullptr, 0));

    const QMCoreReportText savedMask = masks[0];
    masks[0].length = savedMask.length - 1;
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 0), "short mask");
    masks[0].length = savedMask.length;
    masks[0].bytes = nullptr;
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 0), "missing mask");
    masks[0] = savedMask;

    const QMCoreReportText savedText = texts[0];
    texts[0].length = -2;
    masks[0].length = -2;
    expectRefused(call(texts, masks, count, rows, 1, indices, 39, extras, 1, 2, nullptr, 0),
                  "negative length");
    texts[0] = savedText;
    masks[0] = savedMask;

    // Two texts whose lengths add up past the signed range (never read: the check comes first).
    static const std::uint8_t byte = 'x';
    const QMCoreReportText huge[] = {{&byte, INT64_MAX}, {&byte, 1}};
    expectRefused(qm_core_report_csv_document(huge, huge, 2, nullptr, 0, nullptr, 0, nullptr, 0));
}

} // namespace
