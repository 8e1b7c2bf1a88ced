// Feeds the bytes to the placeholder list reader, along the measure-then-fill road.
#include "NamingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    naming_fuzz::runText(QM_CORE_NAMING_OP_PLACEHOLDER_LIST, data, size, 0, 0);
    return 0;
}
