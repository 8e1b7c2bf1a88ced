// Feeds fuzzer bytes as a stored scene list: parses them, decodes the list, and checks that a decoded
// list writes out and reads back as an equal value.
#include "SceneList/SceneListJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto list = fromJSON<ScreenplaySceneList>(*json);
    if (!list) {
        return 0;
    }
    const auto reread = fromJSON<ScreenplaySceneList>(toJSON(*list));
    if (!reread || !(*reread == *list)) {
        std::abort();
    }
    return 0;
}
