#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <QMSettings/SceneList/ScriptScene.h>

namespace {

void combine(std::size_t& seed, std::size_t value) {
    seed = QMDeviceKitHashing::combine(seed, value);
}

} // namespace

std::size_t std::hash<ScriptScene>::operator()(const ScriptScene& scene) const noexcept {
    std::size_t seed = std::hash<QMUUID>{}(scene.id);
    const std::hash<std::string> textHash;
    combine(seed, scene.number ? textHash(*scene.number) + 1 : 0);
    combine(seed, textHash(scene.slug));
    combine(seed, scene.page ? textHash(*scene.page) + 1 : 0);
    for (const std::string& name : scene.characters) {
        combine(seed, textHash(name));
    }
    combine(seed, scene.characters.size());
    return seed;
}
