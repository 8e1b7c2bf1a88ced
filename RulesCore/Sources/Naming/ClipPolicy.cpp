// The filename render policies: whether the short clip ID changes a name, and whether a file keeps
// its name only through the short clip ID.

#include "Naming/Cursor.h"
#include "Naming/NamingOperations.h"

namespace qm_core_detail::naming_rules {
namespace {

bool readPolicy(const OperationInput& input, TextField* texts, std::size_t count, bool& enabled) {
    Cursor cursor(input.bytes, input.length);
    std::uint8_t flag = 0;
    if (!cursor.readByte(flag)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!cursor.readPresentText(texts[i])) {
            return false;
        }
    }
    enabled = flag != 0;
    return cursor.atEnd();
}

bool same(const TextField& a, const TextField& b) {
    return bytesEqual(a.bytes, a.length, b.bytes, b.length);
}

} // namespace

bool clipPolicyTwoOperation(const OperationInput& input, Writer& writer) {
    TextField texts[2];
    bool enabled = false;
    if (!readPolicy(input, texts, 2, enabled)) {
        return false;
    }
    writer.put(enabled && !same(texts[0], texts[1]) ? 1 : 0);
    return true;
}

bool clipPolicyFourOperation(const OperationInput& input, Writer& writer) {
    TextField texts[4];
    bool enabled = false;
    if (!readPolicy(input, texts, 4, enabled)) {
        return false;
    }
    writer.put(enabled && same(texts[0], texts[2]) && !same(texts[1], texts[3]) ? 1 : 0);
    return true;
}

} // namespace qm_core_detail::naming_rules
