// Token codes back to template text, the inverse of the template tape.

#include "Naming/BraceMarks.h"
#include "Naming/Cursor.h"
#include "Naming/NamingOperations.h"

#include <RulesCore/qm_core_naming.h>

namespace qm_core_detail::naming_rules {
namespace {

constexpr std::size_t kListItemMinimum = 20; // code, text length, mark length

constexpr const char* kPlainPlaceholders[] = {
    nullptr,    "{year}", "{month}",      "{day}",    "{week}",    "{hour}", "{minute}", "{second}", nullptr,
    "{source}", "{dest}", "{name}",       "{folder}", "{preset}",  "{reel}", "{round}",  "{scene}",  "{shot}",
    nullptr,    "{cam}",  "{destletter}", nullptr,    "{episode}", "{clip}", "{focal}",
};

constexpr const char* kTimecodeFormats[] = {"", ":HHMMSSFF", ":HH:MM:SS", ":HH:MM:SS:FF"};
constexpr const char* kCounterFormats[] = {"", ":1", ":01", ":001", ":0001", ":00001", ":A"};

bool writePlaceholder(std::uint32_t code, const TextField& literal, const TextField& marks, Writer& writer) {
    const std::uint32_t kind = code & 0xFFu;
    const std::uint32_t parameter = (code >> 8) & 0xFFu;
    switch (kind) {
    case QM_CORE_TOKEN_TIMECODE:
        if (parameter > 3) {
            return false;
        }
        writer.putText("{tc");
        writer.putText(kTimecodeFormats[parameter]);
        writer.put('}');
        return true;
    case QM_CORE_TOKEN_TAKE:
    case QM_CORE_TOKEN_COUNTER:
        if (parameter > 6) {
            return false;
        }
        writer.putText(kind == QM_CORE_TOKEN_TAKE ? "{take" : "{counter");
        writer.putText(kCounterFormats[parameter]);
        writer.put('}');
        return true;
    case QM_CORE_TOKEN_LITERAL:
        if (literal.length != marks.length || !marksAreValid(marks.bytes, marks.length)) {
            return false;
        }
        // Braces of literal text come out doubled, so that the tape reads them back as text.
        for (std::size_t i = 0; i < literal.length; ++i) {
            writer.put(literal.bytes[i]);
            if (marks.bytes[i] == kMarkOpen || marks.bytes[i] == kMarkClose) {
                writer.put(literal.bytes[i]);
            }
        }
        return true;
    default:
        if (kind >= sizeof kPlainPlaceholders / sizeof kPlainPlaceholders[0] ||
            kPlainPlaceholders[kind] == nullptr) {
            return false;
        }
        writer.putText(kPlainPlaceholders[kind]);
        return true;
    }
}

bool readLiteralAndMarks(Cursor& cursor, TextField& literal, TextField& marks) {
    return cursor.readPresentText(literal) && cursor.readPresentText(marks);
}

} // namespace

bool placeholderOperation(const OperationInput& input, Writer& writer) {
    if (input.a < 0 || input.a > 0xFFFFFFFFll) {
        return false;
    }
    Cursor cursor(input.bytes, input.length);
    TextField literal;
    TextField marks;
    if (!readLiteralAndMarks(cursor, literal, marks) || !cursor.atEnd()) {
        return false;
    }
    return writePlaceholder(static_cast<std::uint32_t>(input.a), literal, marks, writer);
}

bool placeholderListOperation(const OperationInput& input, Writer& writer) {
    Cursor cursor(input.bytes, input.length);
    std::uint64_t count = 0;
    if (!cursor.readU64(count) || count > (input.length - 8) / kListItemMinimum) {
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t code = 0;
        TextField literal;
        TextField marks;
        if (!cursor.readU32(code) || !readLiteralAndMarks(cursor, literal, marks) ||
            !writePlaceholder(code, literal, marks, writer)) {
            return false;
        }
    }
    return cursor.atEnd();
}

} // namespace qm_core_detail::naming_rules
