// Feeds the bytes to the plain-text operations: byte 0 picks the operation, bytes 1-16 are the two
// numbers, the rest is the text.
#include "NamingFuzzSupport.h"

namespace {

constexpr uint32_t kTextOperations[] = {
    QM_CORE_NAMING_OP_SHORT_CLIP_ID, QM_CORE_NAMING_OP_CLIP_IDENTITY_PART,
    QM_CORE_NAMING_OP_XML_TEXT,      QM_CORE_NAMING_OP_SHOT_BUMP,
    QM_CORE_NAMING_OP_SHOT_RESET,    QM_CORE_NAMING_OP_LETTERS,
    QM_CORE_NAMING_OP_COUNTER,       QM_CORE_NAMING_OP_REEL_BUMP,
    QM_CORE_NAMING_OP_PADDED_NUMBER, QM_CORE_NAMING_OP_LETTER_VALUE,
    QM_CORE_NAMING_OP_INNER_TEXT,    QM_CORE_NAMING_OP_FILENAME_CLIP_NAME,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 17) {
        return 0;
    }
    const uint32_t operation =
        kTextOperations[data[0] % (sizeof kTextOperations / sizeof kTextOperations[0])];
    naming_fuzz::runText(operation, data + 17, size - 17, naming_fuzz::readI64(data + 1),
                         naming_fuzz::readI64(data + 9));
    return 0;
}
