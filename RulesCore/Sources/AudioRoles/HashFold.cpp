// One step of the 32-bit FNV-1a hash over a chunk of at most 12 bytes; callers fold a whole text
// chunk by chunk without handing the library a pointer.

#include <RulesCore/qm_core_audio_roles.h>

extern "C" uint32_t qm_core_fnv1a32_fold(uint32_t hash, QMCoreFNV1aChunk chunk) {
    constexpr uint32_t kPrime = 16777619u;
    const uint32_t count =
        chunk.count < sizeof chunk.bytes ? chunk.count : static_cast<uint32_t>(sizeof chunk.bytes);
    for (uint32_t i = 0; i < count; ++i) {
        hash = (hash ^ chunk.bytes[i]) * kPrime;
    }
    return hash;
}
