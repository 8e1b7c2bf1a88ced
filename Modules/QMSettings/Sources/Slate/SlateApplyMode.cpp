#include <QMSettings/Slate/SlateApplyMode.h>

std::string_view SlateApplyMode::labelKey() const {
    switch (value()) {
    case all:
        return "source.slate.apply.all";
    case selected:
        return "source.slate.apply.selected";
    case current:
        return "source.slate.apply.current";
    }
    return "source.slate.apply.all";
}
