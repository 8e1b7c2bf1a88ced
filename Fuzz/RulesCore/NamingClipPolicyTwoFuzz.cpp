// Feeds the bytes to the two-text clip policy blob reader, along the measure-then-fill road.
#include "NamingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    naming_fuzz::runText(QM_CORE_NAMING_OP_CLIP_POLICY_TWO, data, size, 0, 0);
    return 0;
}
