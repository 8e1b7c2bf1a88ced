#pragma once
// Reads a scene table exported from a spreadsheet or a scheduling tool (CSV or TSV) into a parsed
// script document whose scenes carry number, heading, page and characters.
//
// Copes with what such files contain on set: UTF-8 with or without a byte-order mark, UTF-16,
// the Korean code pages 949 and EUC-KR; comma, tab or semicolon delimiters; an optional header row
// in English or Korean; quoted fields with embedded delimiters and line breaks; spreadsheet formula
// guards; character lists in one cell. "Characters" below are user-perceived characters (extended
// grapheme clusters): CR LF is one character, and a delimiter followed by a combining mark is not a
// delimiter. The input is untrusted: its size, every field, the fields of a row, the rows and the
// scenes are bounded, and the first limit hit ends the parse without a partial result.
//
// Stateless: static functions only. Any thread; each call is synchronous on the calling thread and
// shares nothing with other calls. The cancellation check runs on the calling thread.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ParsedScriptDocument.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <QMScriptImport/ScriptImportError.h>
#include <QMSettings/SceneList/ScriptScene.h>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ScriptImportCSVParser {
    ScriptImportCSVParser() = delete;

    // inputTooLarge, a ScriptImportError, or cancellation.
    using ParseError = FinalDraftSceneListParser::ParseError;

    // Rows one file may have, blank lines included.
    static constexpr std::int64_t maximumRowCount = 1'000'000;
    // Fields one row may have: the column count of the largest spreadsheets.
    static constexpr std::int64_t maximumFieldCount = 16'384;

    struct DecodedText {
        std::string text;
        // The name shown in the diagnostics: "UTF-8", "UTF-16LE", "UTF-16BE", "CP949 (UHC)", "EUC-KR".
        std::string encodingName;
        friend bool operator==(const DecodedText&, const DecodedText&) = default;
    };

    // One field of a row.
    struct Field {
        // Without the enclosing quotes, doubled quotes undone.
        std::string text;
        // The field began with an opening quote.
        bool wasQuoted = false;
        friend bool operator==(const Field&, const Field&) = default;
    };

    // The meaning of a column, in this order.
    enum class Role : std::uint8_t { number, slug, page, characters };

    // Where each role sits in a row (0-based column indexes).
    struct ColumnMapping {
        std::optional<std::int64_t> number{};
        std::optional<std::int64_t> slug{};
        std::optional<std::int64_t> page{};
        std::optional<std::int64_t> characters{};

        // A number or a heading column is present.
        bool hasSceneIdentity() const { return number.has_value() || slug.has_value(); }
        // The columns of a file without a header: number, heading, page, characters.
        static ColumnMapping positional() { return ColumnMapping{0, 1, 2, 3}; }
        // The mapping a row declares as a header: at least two cells naming a role, the first
        // column naming a role keeping it. None when the row is not a header.
        static std::optional<ColumnMapping> fromHeader(std::span<const Field> header);

        friend bool operator==(const ColumnMapping&, const ColumnMapping&) = default;
    };

    // The header words of each role, after normalisation (see role(headerCell:)).
    static const std::array<std::string_view, 18>& numberAliases();
    static const std::array<std::string_view, 16>& slugAliases();
    static const std::array<std::string_view, 7>& pageAliases();
    static const std::array<std::string_view, 9>& characterAliases();

    // The role a header cell names: the cell composed (NFC), lower-cased, without any white space
    // and without "#" and "." at either end, looked up in the alias sets in role order. A cell that
    // reads exactly as one of the number words carrying "#" ("S#", "#") names the number column too.
    static std::optional<Role> role(std::string_view headerCell);

    // The whole import: size limit, decoding, delimiter detection, rows, header or fixed columns.
    // Diagnostics carry the encoding name and the delimiter ("TAB" for a tab).
    static QMExpected<ParsedScriptDocument, ParseError>
    parse(std::span<const std::uint8_t> data, const ScriptImportCancellationCheck& isCancelled = {});

    // Tries UTF-8 after its byte-order mark, UTF-16 after its mark (either order), UTF-16 without a
    // mark when the zero bytes show one, UTF-8, then the Korean code page 949 and EUC-KR; the first
    // decoder that accepts every byte wins. unreadableTextEncoding when none does.
    static QMExpected<DecodedText, ScriptImportError> decodeText(std::span<const std::uint8_t> data);

    // Comma, tab or semicolon: the one counted most often outside quotes in the first 5 records
    // that hold something other than white space; ties prefer comma, then tab.
    static char detectDelimiter(std::string_view text);

    // Handed each row's fields in order; an error it returns ends the walk and is passed back.
    using RowHandler = std::function<std::optional<ParseError>(const std::vector<Field>& row)>;
    // Splits the text into rows of fields. A blank line is a row with one empty field; a text that
    // ends inside quotes yields the field read so far. complexityLimit for a field above 8192
    // UTF-8 bytes ("CSV field is too large"), a row of more than maximumFieldCount fields ("too many
    // CSV columns") or more than maximumRowCount rows ("too many CSV rows"); cancellation is checked
    // every 2048 characters. Returns the error that ended the walk, none when every row was handed over.
    static std::optional<ParseError> forEachRow(std::string_view text, char delimiter, const RowHandler& body,
                                                const ScriptImportCancellationCheck& isCancelled = {});

    // The scene a data row describes, or none when both number and heading are empty. Number and
    // page are present (possibly empty) texts; the assembler trims them.
    static std::optional<ScriptScene> scene(std::span<const Field> row, const ColumnMapping& mapping);

    // Trimmed; a leading apostrophe before "=", "+", "@" or a tab (a spreadsheet's formula guard)
    // is dropped.
    static std::string unescaped(std::string_view text);
    // The names in a characters cell: split on ";", else "|", else "/", else (quoted cells only)
    // on ","; otherwise the whole trimmed text is one name.
    static std::vector<std::string> splitCharacters(std::string_view text, bool wasQuoted);
    // The text cut at every separator character, each piece trimmed, empty pieces dropped.
    static std::vector<std::string> split(std::string_view text, char separator);
};
