// The number operations of the slate: letters, counter text, padded numbers and letter values.

#include "Naming/NamingOperations.h"
#include "Naming/NumberText.h"

namespace qm_core_detail::naming_rules {

bool lettersOperation(const OperationInput& input, Writer& writer) {
    writeLetters(writer, input.a);
    return true;
}

bool counterOperation(const OperationInput& input, Writer& writer) {
    // The input's first byte is the slate's counter format; without one there is no default.
    const std::int64_t defaultFormat = input.length > 0 ? input.bytes[0] : -1;
    writeCounter(writer, input.a, input.b, defaultFormat);
    return true;
}

bool paddedNumberOperation(const OperationInput& input, Writer& writer) {
    writePadded(writer, input.a, clampWidth(input.b));
    return true;
}

bool letterValueOperation(const OperationInput& input, Writer& writer) {
    if (input.length == 0) {
        return false;
    }
    for (std::size_t i = 0; i < input.length; ++i) {
        if (input.bytes[i] < 'A' || input.bytes[i] > 'Z') {
            return false;
        }
    }
    std::int64_t value = 0;
    if (!letterValue(input.bytes, input.length, value)) {
        return false;
    }
    writer.putUnsigned(static_cast<std::uint64_t>(value));
    return true;
}

} // namespace qm_core_detail::naming_rules
