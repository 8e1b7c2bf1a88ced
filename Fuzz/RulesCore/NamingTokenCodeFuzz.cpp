// Feeds the bytes to the placeholder-name lookup: the first byte says where the name ends and whether
// the rest is a parameter.
#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const size_t nameLength = (data[0] & 0x7Fu) < size - 1 ? (data[0] & 0x7Fu) : size - 1;
    const uint8_t* name = data + 1;
    const uint32_t code = qm_core_naming_token_code(
        name, nameLength, name + nameLength, size - 1 - nameLength, static_cast<qm_core_bool>(data[0] >> 7));
    if ((code & 0xFFu) > QM_CORE_TOKEN_TIME || code > 0xFFFFu) {
        __builtin_trap();
    }
    return 0;
}
