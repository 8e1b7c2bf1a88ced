#include <QMSettings/Naming/TimecodeFormat.h>

std::optional<TimecodeFormat> TimecodeFormat::fromRulesCoreCode(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(allCases().size())) {
        return std::nullopt;
    }
    return allCases()[static_cast<std::size_t>(code)];
}
