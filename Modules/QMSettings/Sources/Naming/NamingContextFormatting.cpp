#include "Naming/NamingContextFormatting.h"

#include "Naming/NamingRulesPayload.h"

#include <QMSettings/Naming/NamingRulesBridge.h>
#include <QMSettings/Naming/NamingRulesUnicode.h>
#include <charconv>
#include <vector>

std::string namingTimecodeText(std::string_view timecode, TimecodeFormat format) {
    std::vector<std::string_view> pieces;
    std::string digits;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= timecode.size(); ++index) {
        if (index == timecode.size() || timecode[index] == ':' || timecode[index] == ';') {
            if (index > start) {
                pieces.push_back(timecode.substr(start, index - start));
            }
            start = index + 1;
        } else {
            digits.push_back(timecode[index]);
        }
    }
    NamingRulesPayload payload;
    payload.u64(pieces.size());
    for (std::size_t index = 0; index < 4; ++index) {
        payload.text(index < pieces.size() ? pieces[index] : std::string_view());
    }
    payload.text(digits);
    const auto text =
        NamingRulesBridge::bytes(NamingRulesBridge::timecodeText, payload.bytes(), format.rulesCoreCode(), 0);
    if (!text) {
        return std::string();
    }
    return naming_unicode::repairedUTF8(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
}

std::optional<std::string> namingLensFocalText(std::optional<double> millimetres) {
    if (!millimetres || !NamingRulesBridge::focalAllowed(*millimetres)) {
        return std::nullopt;
    }
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, *millimetres, std::chars_format::general, 6);
    return std::string(buffer, result.ptr) + "mm";
}
