#include <QMSettings/Application/SidebarTab.h>

std::string_view SidebarTab::rawValue() const {
    switch (value_) {
    case sources:
        return "sources";
    case destinations:
        return "destinations";
    }
    return "sources";
}

std::optional<SidebarTab> SidebarTab::fromRawValue(std::string_view rawValue) {
    for (SidebarTab value : allCases()) {
        if (value.rawValue() == rawValue) {
            return value;
        }
    }
    return std::nullopt;
}
