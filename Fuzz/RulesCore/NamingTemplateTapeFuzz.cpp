// Feeds the bytes to the template-tape input reader, along the measure-then-fill road.
#include "NamingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    naming_fuzz::runText(QM_CORE_NAMING_OP_TEMPLATE_TAPE, data, size, 0, 0);
    return 0;
}
