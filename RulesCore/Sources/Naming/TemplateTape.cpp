// Template text to tape records: literal runs, token contents, and brace error markers.

#include "Naming/BraceMarks.h"
#include "Naming/Cursor.h"
#include "Naming/NamingOperations.h"

#include <RulesCore/qm_core_naming.h>

namespace qm_core_detail::naming_rules {
namespace {

const std::uint8_t kOpenBrace[] = {'{'};
const std::uint8_t kCloseBrace[] = {'}'};

void writeTape(const std::uint8_t* text, const std::uint8_t* marks, std::size_t length, Writer& writer) {
    std::size_t i = 0;
    while (i < length) {
        const bool nextSame = i + 1 < length && marks[i + 1] == marks[i];
        if (marks[i] == kMarkOpen) {
            if (nextSame) {
                writer.putRecord(QM_CORE_TAPE_LITERAL, kOpenBrace, 1);
                i += 2;
                continue;
            }
            std::size_t close = i + 1;
            while (close < length && marks[close] != kMarkClose) {
                ++close;
            }
            if (close == length) {
                writer.putRecord(QM_CORE_TAPE_BRACE_ERROR, nullptr, 0);
                writer.putRecord(QM_CORE_TAPE_LITERAL, text + i, length - i);
                return;
            }
            writer.putRecord(QM_CORE_TAPE_TOKEN, text + i + 1, close - i - 1);
            i = close + 1;
        } else if (marks[i] == kMarkClose) {
            if (nextSame) {
                writer.putRecord(QM_CORE_TAPE_LITERAL, kCloseBrace, 1);
                i += 2;
                continue;
            }
            writer.putRecord(QM_CORE_TAPE_BRACE_ERROR, nullptr, 0);
            writer.putRecord(QM_CORE_TAPE_LITERAL, kCloseBrace, 1);
            ++i;
        } else {
            std::size_t end = i;
            while (end < length && marks[end] == kMarkPlain) {
                ++end;
            }
            writer.putRecord(QM_CORE_TAPE_LITERAL, text + i, end - i);
            i = end;
        }
    }
}

} // namespace

bool templateTapeOperation(const OperationInput& input, Writer& writer) {
    Cursor cursor(input.bytes, input.length);
    std::uint64_t length = 0;
    if (!cursor.readU64(length) || length > cursor.remaining() / 2 || cursor.remaining() != 2 * length) {
        return false;
    }
    const std::uint8_t* text = nullptr;
    const std::uint8_t* marks = nullptr;
    cursor.readBytes(text, static_cast<std::size_t>(length));
    cursor.readBytes(marks, static_cast<std::size_t>(length));
    if (!marksAreValid(marks, static_cast<std::size_t>(length))) {
        return false;
    }
    writeTape(text, marks, static_cast<std::size_t>(length), writer);
    return true;
}

} // namespace qm_core_detail::naming_rules
