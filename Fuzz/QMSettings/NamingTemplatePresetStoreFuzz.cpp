// Feeds fuzzer bytes as the stored value of the filename template presets: every preset a read
// accepts must hold tokens that its template text gives back, and must survive a rename to its own
// name and a fresh read unchanged.
#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/Naming/FilenameTemplatePresetStore.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto defaults =
        std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory("NamingTemplatePresetStoreFuzz"));
    const FilenameTemplatePresetStore store(defaults);
    defaults->setData(QMPropertyListValue::Data(data, data + size), FilenameTemplatePresetStore::defaultsKey);
    const auto presets = store.list();
    if (!presets) {
        return 0;
    }
    for (const FilenameTemplatePreset& preset : *presets) {
        if (NamingToken::templateString(NamingToken::parseTemplate(preset.templateText)) !=
            NamingToken::templateString(preset.tokens)) {
            std::abort();
        }
        if (!store.rename(preset.id, preset.name)) {
            std::abort();
        }
    }
    const auto again = store.list();
    if (!again || *again != *presets) {
        std::abort();
    }
    return 0;
}
