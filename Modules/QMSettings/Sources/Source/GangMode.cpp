#include <QMSettings/Source/GangMode.h>

std::string_view GangMode::rawValue() const {
    switch (value_) {
    case selectedOnly:
        return "Selected Only";
    case allVisible:
        return "All Visible";
    case allEnabled:
        return "All Enabled";
    }
    return "Selected Only";
}

std::optional<GangMode> GangMode::fromRawValue(std::string_view rawValue) {
    for (GangMode value : allCases()) {
        if (value.rawValue() == rawValue) {
            return value;
        }
    }
    return std::nullopt;
}
