#include <QMSettings/Slate/SlateApplyMode.h>

std::string_view SlateApplyMode::rawValue() const {
    switch (value_) {
    case all:
        return "all";
    case selected:
        return "selected";
    case current:
        return "current";
    }
    return "all";
}

std::string_view SlateApplyMode::labelKey() const {
    switch (value_) {
    case all:
        return "source.slate.apply.all";
    case selected:
        return "source.slate.apply.selected";
    case current:
        return "source.slate.apply.current";
    }
    return "source.slate.apply.all";
}

std::optional<SlateApplyMode> SlateApplyMode::fromRawValue(std::string_view rawValue) {
    for (SlateApplyMode mode : allCases()) {
        if (mode.rawValue() == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}
