#pragma once
// The selected tab of the sidebar. Stored in the configuration as its raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct SidebarTabCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        sources,
        destinations,
    };
};

class SidebarTab : public QMRawValueEnum<SidebarTab, SidebarTabCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{sources, "sources"},
                                                          {destinations, "destinations"}};

    std::string_view id() const { return rawValue(); }
};
static_assert(SidebarTab::hasDistinctRows());
