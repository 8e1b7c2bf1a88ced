#include <QMSettings/Naming/CounterFormat.h>

std::string_view CounterFormat::rawValue() const {
    switch (value_) {
    case auto_:
        return "auto";
    case d1:
        return "1";
    case d2:
        return "01";
    case d3:
        return "001";
    case d4:
        return "0001";
    case d5:
        return "00001";
    case alpha:
        return "A";
    }
    return "auto";
}

std::optional<CounterFormat> CounterFormat::fromRawValue(std::string_view rawValue) {
    for (CounterFormat format : allCases()) {
        if (format.rawValue() == rawValue) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<CounterFormat> CounterFormat::fromRulesCoreCode(std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(allCases().size())) {
        return std::nullopt;
    }
    return allCases()[static_cast<std::size_t>(code)];
}

std::string_view CounterFormat::displayLabel() const {
    return value_ == auto_ ? std::string_view("Auto") : rawValue();
}
