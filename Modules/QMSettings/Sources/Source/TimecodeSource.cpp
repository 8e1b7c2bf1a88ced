#include <QMSettings/Source/TimecodeSource.h>

namespace {

constexpr std::string_view kRawValues[] = {"SDI Embedded", "Audio LTC", "Mac Clock"};

} // namespace

std::optional<TimecodeSource> TimecodeSource::fromRawValue(std::string_view rawValue) {
    for (TimecodeSource source : allCases()) {
        if (kRawValues[source.value()] == rawValue) {
            return source;
        }
    }
    return std::nullopt;
}

std::string_view TimecodeSource::rawValue() const {
    return kRawValues[value_];
}
