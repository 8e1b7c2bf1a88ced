#include <QMSettings/Application/QMPanel.h>

std::optional<QMPanel> QMPanel::fromRawValue(std::string_view rawValue) {
    for (QMPanel panel : allCases()) {
        if (panel.rawValue() == rawValue) {
            return panel;
        }
    }
    return std::nullopt;
}

std::string_view QMPanel::rawValue() const {
    switch (value_) {
    case systemDashboard:
        return "qm.showSystemDashboard";
    case sidebar:
        return "qm.showSidebar";
    case inspector:
        return "qm.showInspector";
    case slateStrip:
        return "qm.showSlateStrip";
    case liveToolsPanel:
        return "qm.showLiveToolsPanel";
    }
    return "qm.showSidebar";
}
