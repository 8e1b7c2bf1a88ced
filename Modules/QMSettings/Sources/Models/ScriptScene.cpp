#include <QMSettings/ScriptScene.h>

namespace {

void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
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
