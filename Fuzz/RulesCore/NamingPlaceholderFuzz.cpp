// Feeds the bytes to the one-placeholder reader: the first four bytes are the token code, the rest
// the blob.
#include "NamingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const int64_t code =
        static_cast<int64_t>(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                             static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
    naming_fuzz::runText(QM_CORE_NAMING_OP_PLACEHOLDER, data + 4, size - 4, code, 0);
    return 0;
}
