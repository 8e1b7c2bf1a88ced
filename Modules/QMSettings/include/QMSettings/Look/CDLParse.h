#pragma once
// Strict reading of one ASC CDL document (.cdl, .cc or .ccc): the Slope, Offset, Power and
// Saturation of its first ColorCorrection, whatever the root element, plus the private comment in
// which this application records its CDL processing style and grade amount. A document that is not
// understood completely is refused as a whole, never read in part; parse() never says why (the
// caller words the refusal).
//
// The XML is read without a DTD: any document type declaration (in any letter case, anywhere in
// the text, even inside a comment) refuses the document before the parser starts, and the parser
// itself loads no external entity, expands no declared entity and stops at any declaration.
//
// Pure functions with no shared state: each parse() builds its own reader and parser, so calls
// on any threads are independent. loadDocument() blocks its caller for the file read.

#include <QMBase/QMExpected.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class CDLParse {
public:
    // The largest document, in bytes of UTF-8 text and of file size (4 MiB).
    static constexpr std::int64_t maximumFileBytes = 4'194'304;

    struct Result {
        // Red, green, blue; each slope >= 0, each power > 0, everything finite.
        std::array<double, 3> slope{1.0, 1.0, 1.0};
        std::array<double, 3> offset{0.0, 0.0, 0.0};
        std::array<double, 3> power{1.0, 1.0, 1.0};
        // >= 0 and finite; 1 when the document has none.
        double saturation = 1.0;
        // From the private comment; ascFwd when there is none.
        CDLProcessingStyle processingStyle = CDLProcessingStyle::ascFwd;
        // The grade amount 0...1 from the private comment; absent when there is none.
        std::optional<double> amount{};
        // How many ColorCorrection elements the whole document holds.
        std::int64_t correctionCount = 1;

        friend bool operator==(const Result&, const Result&) = default;
    };

    enum class DocumentError { invalidFile };

    CDLParse() = delete;

    // The grade of the document's first ColorCorrection, or none when the document is refused.
    static std::optional<Result> parse(std::string_view text);

    // The text of the file: a single-link regular file reached without following a symbolic link,
    // at most maximumFileBytes, unchanged while read, holding well-formed UTF-8. Every failure is
    // invalidFile.
    static QMExpected<std::string, DocumentError> loadDocument(const std::filesystem::path& file);

    // "<!-- MirelvastCDL:v1 style=<raw value> amount=<%.17g> -->". The amount is normalised first:
    // not finite gives 1, then it is clamped to 0...1, and negative zero is written as 0.
    static std::string metadataMarker(CDLProcessingStyle style, double amount);
};
