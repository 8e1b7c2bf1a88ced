// Cleaning text for XML metadata and for file names, and the inner text of a quoted value.

#include "Naming/Cursor.h"
#include "Naming/GraphemeRules.h"
#include "Naming/NamingOperations.h"
#include "Naming/Utf8.h"
#include "Shared/XmlCharacter.h"

namespace qm_core_detail::naming_rules {

bool xmlTextOperation(const OperationInput& input, Writer& writer) {
    const std::uint64_t maximum = input.a < 0 ? 0 : static_cast<std::uint64_t>(input.a);
    std::uint64_t written = 0;
    std::size_t offset = 0;
    while (offset < input.length) {
        const Utf8Scalar scalar = decodeUtf8Scalar(input.bytes, input.length, offset);
        if (scalar.length == 0) {
            break;
        }
        if (isXmlCharacter(scalar.value)) {
            if (written + scalar.length > maximum) {
                break;
            }
            writer.put(input.bytes + offset, scalar.length);
            written += scalar.length;
        }
        offset += scalar.length;
    }
    return true;
}

bool innerTextOperation(const OperationInput& input, Writer& writer) {
    if (input.length >= 3) {
        writer.put(input.bytes + 1, input.length - 2);
    }
    return true;
}

bool filenameGraphemesOperation(const OperationInput& input, Writer& writer) {
    Cursor cursor(input.bytes, input.length);
    std::uint64_t length = 0;
    if (!cursor.readU64(length) || length > cursor.remaining() / 2 || cursor.remaining() != 2 * length) {
        return false;
    }
    const std::uint8_t* name = nullptr;
    const std::uint8_t* marks = nullptr;
    cursor.readBytes(name, static_cast<std::size_t>(length));
    cursor.readBytes(marks, static_cast<std::size_t>(length));
    const auto count = static_cast<std::size_t>(length);
    if (count > 0 && marks[0] != 1) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (marks[i] > 1) {
            return false;
        }
    }
    std::size_t start = 0;
    while (start < count) {
        std::size_t end = start + 1;
        while (end < count && marks[end] == 0) {
            ++end;
        }
        if (end - start == 1 && replacesInFilename(name[start])) {
            writer.put('_');
        } else {
            writer.put(name + start, end - start);
        }
        start = end;
    }
    return true;
}

} // namespace qm_core_detail::naming_rules
