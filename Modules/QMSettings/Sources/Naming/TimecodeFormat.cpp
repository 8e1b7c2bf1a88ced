#include <QMSettings/Naming/TimecodeFormat.h>

std::string_view TimecodeFormat::rawValue() const {
    switch (value_) {
    case hhmmss:
        return "HHMMSS";
    case hhmmssff:
        return "HHMMSSFF";
    case hhmmssColon:
        return "HH:MM:SS";
    case hhmmssffColon:
        return "HH:MM:SS:FF";
    }
    return "HHMMSS";
}

std::optional<TimecodeFormat> TimecodeFormat::fromRawValue(std::string_view rawValue) {
    for (TimecodeFormat format : allCases()) {
        if (format.rawValue() == rawValue) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<TimecodeFormat> TimecodeFormat::fromRulesCoreCode(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(allCases().size())) {
        return std::nullopt;
    }
    return allCases()[static_cast<std::size_t>(code)];
}
