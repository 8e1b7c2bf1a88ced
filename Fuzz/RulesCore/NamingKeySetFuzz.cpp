// Feeds the bytes to the key-set reader.
#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qm_core_naming_keys_allowed(data, size);
    return 0;
}
