#include <QMSettings/SceneList/ScriptImportLocalization.h>
#include <array>
#include <optional>
#include <utility>

namespace qm_script_import {

namespace {

struct KeyText {
    std::string_view key;
    std::string_view text;
};

constexpr std::array<KeyText, 13> kEnglishTexts{{
    {"slate.script.format.fdx", "FDX"},
    {"slate.script.format.csv", "CSV"},
    {"slate.script.format.pdf", "PDF"},
    {"slate.script.csv.encoding_detected", "Read as %@"},
    {"slate.script.csv.delimiter", "Delimiter %@"},
    {"slate.script.pdf.pattern_detected", "Scene format %@ · %d found"},
    {"slate.script.complexity_limit", "The script exceeds a safe limit (%@)."},
    {"slate.script.csv.unreadable_encoding",
     "The CSV text encoding could not be recognized. Save it as UTF-8 or CP949 (ANSI) and try again."},
    {"slate.script.csv.no_scene_column",
     "No scene number or scene heading column was found. Put the scene number in the first column and the "
     "heading in the second, or add a header row."},
    {"slate.script.pdf.unreadable", "The PDF could not be opened. The file may be damaged."},
    {"slate.script.pdf.encrypted", "This PDF is password protected. Try again with an unlocked PDF."},
    {"slate.script.pdf.no_text_layer",
     "This PDF is a scan with no text layer. Use a text PDF or convert it to CSV."},
    {"slate.script.pdf.no_scene_headings",
     "No scene headings were found. Check the scene format (S#1 / 1. / INT.) or import a CSV instead."},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Appends the argument for a placeholder of the given kind; false when it does not fit.
bool appendArgument(std::string& out, const std::vector<FormatArgument>& arguments, std::size_t index,
                    bool wantsText) {
    if (index >= arguments.size()) {
        return false;
    }
    const FormatArgument& argument = arguments[index];
    if (wantsText) {
        if (const auto* text = std::get_if<std::string>(&argument)) {
            out += *text;
            return true;
        }
        return false;
    }
    if (const auto* number = std::get_if<std::int64_t>(&argument)) {
        out += std::to_string(*number);
        return true;
    }
    return false;
}

} // namespace

std::string format(std::string_view formatText, const std::vector<FormatArgument>& arguments) {
    std::string out;
    out.reserve(formatText.size());
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < formatText.size()) {
        const char c = formatText[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (j < formatText.size() && formatText[j] == '%') {
            out += '%';
            i = j + 1;
            continue;
        }
        // Optional position "N$".
        std::optional<std::size_t> position;
        std::size_t k = j;
        std::size_t value = 0;
        while (k < formatText.size() && isDigit(formatText[k]) && k - j < 3) {
            value = value * 10 + static_cast<std::size_t>(formatText[k] - '0');
            ++k;
        }
        if (k > j && k < formatText.size() && formatText[k] == '$' && value > 0) {
            position = value - 1;
            j = k + 1;
        }
        // Length modifiers of an integer: "l", "ll", "q".
        std::size_t m = j;
        while (m < formatText.size() && (formatText[m] == 'l' || formatText[m] == 'q') && m - j < 2) {
            ++m;
        }
        if (m < formatText.size() && (formatText[m] == '@' || formatText[m] == 'd' || formatText[m] == 'i')) {
            const bool wantsText = formatText[m] == '@';
            if (wantsText && m != j) {
                out.append(formatText.substr(i, m + 1 - i));
                i = m + 1;
                continue;
            }
            const std::size_t index = position.value_or(nextArgument);
            if (!appendArgument(out, arguments, index, wantsText)) {
                out.append(formatText.substr(i, m + 1 - i));
            }
            if (!position) {
                ++nextArgument;
            }
            i = m + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string englishText(std::string_view key) {
    for (const KeyText& entry : kEnglishTexts) {
        if (entry.key == key) {
            return std::string(entry.text);
        }
    }
    return std::string(key);
}

} // namespace qm_script_import
