#pragma once
// Which reader a script file goes to, chosen from its file extension, and the badge that names the
// reader. Stored as its raw value text (the scene list's "sourceFormat").
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

class ScriptImportFormat {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        finalDraft,
        csv,
        pdf,
    };

    // Implicit so that `ScriptImportFormat format = ScriptImportFormat::csv;` reads like the enumeration.
    constexpr ScriptImportFormat(Value value) : value_(value) {}

    static constexpr std::array<ScriptImportFormat, 3> allCases() { return {finalDraft, csv, pdf}; }

    // The case whose raw value is exactly the text (case-sensitive); none otherwise.
    static std::optional<ScriptImportFormat> fromRawValue(std::string_view rawValue);

    // The reader for a file, from its extension in any letter case: "csv", "tsv", "tab" and "txt"
    // go to the CSV reader, "pdf" to the PDF reader, anything else (no extension included) to the
    // Final Draft reader.
    static ScriptImportFormat detected(const std::filesystem::path& fileURL);

    constexpr Value value() const { return value_; }
    // "finalDraft", "csv", "pdf".
    std::string_view rawValue() const;
    // "slate.script.format.fdx", "slate.script.format.csv", "slate.script.format.pdf".
    std::string_view badgeLocalizationKey() const;
    // True when the reader guesses the structure (columns, headings) instead of reading a
    // structured document.
    bool isHeuristic() const { return value_ != finalDraft; }

    // JSON form: the raw value text. Anything else is refused.
    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(ScriptImportFormat, ScriptImportFormat) = default;

private:
    Value value_;
};

template <> struct std::hash<ScriptImportFormat> {
    std::size_t operator()(ScriptImportFormat format) const noexcept {
        return std::hash<std::int32_t>{}(format.value());
    }
};
