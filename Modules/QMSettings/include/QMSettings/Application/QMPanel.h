#pragma once
// The panels whose visibility is kept in user defaults; each raw value is the Boolean's key.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct QMPanelCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        systemDashboard,
        sidebar,
        inspector,
        slateStrip,
        liveToolsPanel,
    };
};

class QMPanel : public QMRawValueEnum<QMPanel, QMPanelCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{systemDashboard, "qm.showSystemDashboard"},
                                                          {sidebar, "qm.showSidebar"},
                                                          {inspector, "qm.showInspector"},
                                                          {slateStrip, "qm.showSlateStrip"},
                                                          {liveToolsPanel, "qm.showLiveToolsPanel"}};
};
static_assert(QMPanel::hasDistinctRows());
