#include "LUT/LUTErrorText.h"

#include "LUT/LUTKeyedTexts.h"

#include <array>
#include <utility>

namespace LUTErrorText {
namespace {

constexpr std::array<LUTKeyedTexts::Entry, 7> englishTexts{{
    {"lut.error.size_out_of_range", "LUT_3D_SIZE %d is outside supported range (2\u2013"
                                    "256)"},
    {"lut.error.entry_count_mismatch", "Data entries: %d \u2014 expected %d (=%d\u00b3)"},
    {"lut.error.size_parse", "Failed to parse LUT_3D_SIZE value"},
    {"lut.error.1d_not_supported",
     "1D LUT (LUT_1D_SIZE) is not supported \u2014 only 3D .cube files are supported"},
    {"lut.error.no_header", "Missing LUT_3D_SIZE header"},
    {"lut.error.malformed", "LUT file format error \u2014 %@"},
    {"lut.error.io", "LUT file read failed \u2014 %@"},
}};

} // namespace

std::string text(std::string_view key) {
    return LUTKeyedTexts::textOf(englishTexts, key);
}

std::string formatted(std::string_view format, std::initializer_list<std::string> arguments) {
    std::string result;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == '@') &&
            next != arguments.end()) {
            result += *next++;
            ++i;
            continue;
        }
        result += format[i];
    }
    return result;
}

} // namespace LUTErrorText
