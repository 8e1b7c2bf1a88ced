#include <QMSettings/Naming/CounterFormat.h>

std::optional<CounterFormat> CounterFormat::fromRulesCoreCode(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(allCases().size())) {
        return std::nullopt;
    }
    return allCases()[static_cast<std::size_t>(code)];
}

std::string_view CounterFormat::displayLabel() const {
    return value() == auto_ ? std::string_view("Auto") : rawValue();
}
