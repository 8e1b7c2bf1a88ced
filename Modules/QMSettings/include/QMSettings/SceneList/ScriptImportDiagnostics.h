#pragma once
// What a script reader detected (text encoding, delimiter, scene heading pattern), shown to the
// operator before a scene list is applied and kept with the list. A Final Draft import leaves
// every field absent.
//
// JSON form: an object with the keys "textEncodingName", "delimiterToken", "headingPatternName",
// "headingMatchCount", "pageCount"; each written only when present, a missing key reads as absent.
// A present key with a value of the wrong type fails the decode.
// A plain value: copy it freely; any thread (summaryLines runs the lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <QMSettings/SceneList/ScriptImportLocalization.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptImportDiagnostics {
    // Set by the CSV reader: "UTF-8", "UTF-16LE", "UTF-16BE", "CP949 (UHC)" or "EUC-KR".
    std::optional<std::string> textEncodingName{};
    // Set by the CSV reader: "TAB" for a tab, else the delimiter itself ("," or ";").
    std::optional<std::string> delimiterToken{};
    // Set by the PDF reader: "S#N", "N." or "INT./EXT.".
    std::optional<std::string> headingPatternName{};
    // Set by the PDF reader: the number of scenes it produced.
    std::optional<std::int64_t> headingMatchCount{};
    // Set by the PDF reader: the document's page count.
    std::optional<std::int64_t> pageCount{};

    // The lines of the import confirmation and the scene picker, in this order and each only when
    // its field is present: encoding ("slate.script.csv.encoding_detected"), delimiter
    // ("slate.script.csv.delimiter"), heading pattern with its count, 0 when absent
    // ("slate.script.pdf.pattern_detected"). The page count gives no line.
    std::vector<std::string> summaryLines(const qm_script_import::LocalizationLookup& localize) const;

    // Names the member that failed ("headingMatchCount"); empty when the value is not an object.
    struct DecodeError {
        std::string key;
        friend bool operator==(const DecodeError&, const DecodeError&) = default;
    };

    friend bool operator==(const ScriptImportDiagnostics&, const ScriptImportDiagnostics&) = default;
};
