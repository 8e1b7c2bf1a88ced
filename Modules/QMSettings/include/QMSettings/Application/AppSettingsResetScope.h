#pragma once
// What a settings-reset command resets; travels as the "scope" of the reset notification.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct AppSettingsResetScopeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        layout,
        slate,
        all,
    };
};

class AppSettingsResetScope : public QMRawValueEnum<AppSettingsResetScope, AppSettingsResetScopeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{layout, "layout"}, {slate, "slate"}, {all, "all"}};
};
static_assert(AppSettingsResetScope::hasDistinctRows());
