#pragma once
// Which reader a script file goes to, chosen from its file extension, and the badge that names the
// reader. Stored as its raw value text (the scene list's "sourceFormat").
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct ScriptImportFormatCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        finalDraft,
        csv,
        pdf,
    };
};

class ScriptImportFormat : public QMRawValueEnum<ScriptImportFormat, ScriptImportFormatCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {finalDraft, "finalDraft"}, {csv, "csv"}, {pdf, "pdf"}};

    // The reader for a file, from its extension in any letter case: "csv", "tsv", "tab" and "txt"
    // go to the CSV reader, "pdf" to the PDF reader, anything else (no extension included) to the
    // Final Draft reader.
    static ScriptImportFormat detected(const std::filesystem::path& fileURL);

    // "slate.script.format.fdx", "slate.script.format.csv", "slate.script.format.pdf".
    std::string_view badgeLocalizationKey() const;
    // True when the reader guesses the structure (columns, headings) instead of reading a
    // structured document.
    bool isHeuristic() const { return value() != finalDraft; }

    // JSON form: the raw value text. Anything else is refused.
    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(ScriptImportFormat::hasDistinctRows());
