// Feeds fuzzer bytes as a stored scene list: parses them, decodes the list, and checks that a decoded
// list writes out and reads back as an equal value.
#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto list = ScreenplaySceneList::fromJSON(*json);
    if (!list) {
        return 0;
    }
    const auto reread = ScreenplaySceneList::fromJSON(list->toJSON());
    if (!reread || !(*reread == *list)) {
        std::abort();
    }
    return 0;
}
