// Feeds the bytes to the timecode text blob reader: the first byte picks the format, the rest is
// the blob.
#include "NamingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    naming_fuzz::runText(QM_CORE_NAMING_OP_TIMECODE_TEXT, data + 1, size - 1, static_cast<int8_t>(data[0]),
                         0);
    return 0;
}
