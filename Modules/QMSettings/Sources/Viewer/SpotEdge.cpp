#include <QMSettings/Viewer/SpotEdge.h>

std::string_view SpotEdge::rawValue() const {
    switch (value_) {
    case bigLeft:
        return "L";
    case bigRight:
        return "R";
    case bigTop:
        return "T";
    case bigBottom:
        return "B";
    }
    return "L";
}

std::optional<SpotEdge> SpotEdge::fromRawValue(std::string_view rawValue) {
    for (SpotEdge value : allCases()) {
        if (value.rawValue() == rawValue) {
            return value;
        }
    }
    return std::nullopt;
}
