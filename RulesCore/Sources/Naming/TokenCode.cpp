// Template placeholder names (English and Korean aliases) to token codes.

#include "Shared/ByteString.h"

#include <RulesCore/qm_core_naming.h>
#include <cstring>

namespace qm_core_detail::naming_rules {
namespace {

struct Bytes {
    const std::uint8_t* data;
    std::size_t length;
};

std::uint8_t lowerAscii(std::uint8_t byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte + ('a' - 'A')) : byte;
}

// ASCII letters compare without case; every other byte exactly.
bool sameIgnoringAsciiCase(Bytes text, const char* literal) {
    const std::size_t length = std::strlen(literal);
    if (text.length != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (lowerAscii(text.data[i]) != lowerAscii(static_cast<std::uint8_t>(literal[i]))) {
            return false;
        }
    }
    return true;
}

bool sameExactly(Bytes text, const char* literal) {
    const std::size_t length = std::strlen(literal);
    return text.length == length && std::memcmp(text.data, literal, length) == 0;
}

template <std::size_t N> bool isOneOf(Bytes name, const char* const (&names)[N]) {
    for (const char* candidate : names) {
        if (sameIgnoringAsciiCase(name, candidate)) {
            return true;
        }
    }
    return false;
}

constexpr const char* kTakeNames[] = {"t", "take", "테이크"};
constexpr const char* kTimecodeNames[] = {"tc", "timecode", "타임코드"};
constexpr const char* kCounterNames[] = {"counter", "카운터", "번호"};

struct AliasGroup {
    std::uint32_t code;
    const char* names[5];
};

// Looked up in this order; the first group that holds the name gives the code.
constexpr AliasGroup kAliases[] = {
    {QM_CORE_TOKEN_DATE, {"date"}},
    {QM_CORE_TOKEN_TIME, {"time"}},
    {QM_CORE_TOKEN_YEAR, {"year", "년", "연도", "yyyy"}},
    {QM_CORE_TOKEN_MONTH, {"month", "월", "mm"}},
    {QM_CORE_TOKEN_DAY, {"day", "일", "dd"}},
    {QM_CORE_TOKEN_WEEK, {"week", "주"}},
    {QM_CORE_TOKEN_HOUR, {"hour", "시", "hh"}},
    {QM_CORE_TOKEN_MINUTE, {"minute", "분", "min"}},
    {QM_CORE_TOKEN_SECOND, {"second", "초", "sec"}},
    {QM_CORE_TOKEN_SOURCE_NAME, {"source", "소스", "소스명", "sourcename"}},
    {QM_CORE_TOKEN_DESTINATION_NAME, {"dest", "destination", "목적지", "destname"}},
    {QM_CORE_TOKEN_RECORDING_NAME, {"name", "이름", "recordingname", "recname"}},
    {QM_CORE_TOKEN_FOLDER_NAME, {"folder", "폴더", "foldername"}},
    {QM_CORE_TOKEN_PRESET_NAME, {"preset", "프리셋", "avpreset"}},
    {QM_CORE_TOKEN_REEL, {"reel", "릴"}},
    {QM_CORE_TOKEN_ROUND, {"round", "회차"}},
    {QM_CORE_TOKEN_SCENE, {"scene", "씬", "s"}},
    {QM_CORE_TOKEN_SHOT, {"shot", "샷", "컷", "cut", "c"}},
    {QM_CORE_TOKEN_CAMERA_LABEL, {"cam", "camera", "카메라", "캠", "camlabel"}},
    {QM_CORE_TOKEN_DESTINATION_LETTER, {"destletter", "목적지문자"}},
    {QM_CORE_TOKEN_EPISODE, {"episode", "에피소드", "회", "ep"}},
    {QM_CORE_TOKEN_CLIP_NAME, {"clip", "클립", "클립명", "clipname"}},
    {QM_CORE_TOKEN_LENS_FOCAL, {"focal", "focallength", "lensfocalmm", "초점거리"}},
};

std::uint32_t aliasCode(Bytes name) {
    for (const AliasGroup& group : kAliases) {
        for (const char* candidate : group.names) {
            if (candidate != nullptr && sameIgnoringAsciiCase(name, candidate)) {
                return group.code;
            }
        }
    }
    return 0;
}

// The counter format of a take or counter parameter, or -1 when it is not one.
int counterFormat(Bytes parameter) {
    if (sameExactly(parameter, "A") || sameExactly(parameter, "a")) {
        return QM_CORE_COUNTER_FORMAT_LETTERS;
    }
    if (sameExactly(parameter, "auto")) {
        return QM_CORE_COUNTER_FORMAT_AUTO;
    }
    // The zero-led spellings name their own width.
    constexpr const char* kZeroLed[] = {"01", "001", "0001", "00001"};
    for (int i = 0; i < 4; ++i) {
        if (sameExactly(parameter, kZeroLed[i])) {
            return i + 2;
        }
    }
    std::size_t index = parameter.length > 0 && parameter.data[0] == '+' ? 1 : 0;
    if (index == parameter.length) {
        return -1;
    }
    int value = 0;
    for (; index < parameter.length; ++index) {
        const std::uint8_t byte = parameter.data[index];
        if (byte < '0' || byte > '9') {
            return -1;
        }
        value = value * 10 + (byte - '0');
        if (value > 5) {
            return -1;
        }
    }
    return value >= 1 ? value : -1;
}

std::uint32_t timecodeCode(Bytes parameter) {
    constexpr const char* kFormats[] = {"HHMMSS", "HHMMSSFF", "HH:MM:SS", "HH:MM:SS:FF"};
    for (std::uint32_t format = 0; format < 4; ++format) {
        if (sameIgnoringAsciiCase(parameter, kFormats[format])) {
            return format * 256 + QM_CORE_TOKEN_TIMECODE;
        }
    }
    return 0;
}

std::uint32_t tokenCode(Bytes name, Bytes parameter, bool hasParameter) {
    if (name.length == 0) {
        return 0;
    }
    const bool isTake = isOneOf(name, kTakeNames);
    const bool isCounter = isOneOf(name, kCounterNames);
    if (isOneOf(name, kTimecodeNames)) {
        return hasParameter ? timecodeCode(parameter) : QM_CORE_TOKEN_TIMECODE;
    }
    if (isTake || isCounter) {
        const std::uint32_t kind = isTake ? QM_CORE_TOKEN_TAKE : QM_CORE_TOKEN_COUNTER;
        if (!hasParameter) {
            return kind;
        }
        const int format = counterFormat(parameter);
        return format < 0 ? 0 : static_cast<std::uint32_t>(format) * 256 + kind;
    }
    return hasParameter ? 0 : aliasCode(name);
}

} // namespace
} // namespace qm_core_detail::naming_rules

extern "C" uint32_t qm_core_naming_token_code(const uint8_t* name, size_t name_length,
                                              const uint8_t* parameter, size_t parameter_length,
                                              qm_core_bool has_parameter) {
    using qm_core_detail::byteStringIsValid;
    namespace rules = qm_core_detail::naming_rules;
    if (!byteStringIsValid(name, name_length) || !byteStringIsValid(parameter, parameter_length)) {
        return 0;
    }
    return rules::tokenCode({name, name_length}, {parameter, parameter_length}, has_parameter != 0);
}
