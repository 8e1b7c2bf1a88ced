// Feeds the bytes to the render blob reader, along the measure-then-fill road, and checks the header.
#include "NamingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> output = naming_fuzz::runText(QM_CORE_NAMING_OP_RENDER, data, size, 0, 0);
    if (!output.empty()) {
        naming_fuzz::expect(output.size() >= QM_CORE_RENDER_HEADER_SIZE);
        naming_fuzz::expect(output[0] == QM_CORE_RENDER_RENDERED || output[0] == QM_CORE_RENDER_UNRESOLVED);
    }
    return 0;
}
