// Feeds fuzzer bytes as the stored shot report columns: parses them, decodes the preferences, and
// checks that decoded preferences write out and read back as an equal value with a sane visible list.
#include "Shared/SettingsJSON.h"
#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/QMShotReportPreferences.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto preferences = fromJSON<QMShotReportPreferences>(*json);
    if (!preferences) {
        return 0;
    }
    const auto reread = fromJSON<QMShotReportPreferences>(toJSON(*preferences));
    if (!reread || !(*reread == *preferences)) {
        std::abort();
    }
    const auto visible = preferences->visible();
    const std::unordered_set<QMShotReportColumn> distinct(visible.begin(), visible.end());
    if (distinct.size() != visible.size() || visible.size() > QMShotReportColumn::allCases().size()) {
        std::abort();
    }
    return 0;
}
