// Feeds the bytes to the Final Cut resolution reader with the buffer its caller gives it, and
// checks that the answer stays inside that buffer.
#include <RulesCore/qm_core.h>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> output(size + 256 + 1, 0xA5);
    const int64_t result = qm_core_naming_resolve(data, size, output.data(), size + 256);
    if (result > static_cast<int64_t>(size + 256) || output[size + 256] != 0xA5 ||
        (result > 1 && output[0] != 0)) {
        __builtin_trap();
    }
    if (size > 0 && qm_core_naming_resolve(data, size, output.data(), size + 255) != -1) {
        __builtin_trap();
    }
    return 0;
}
