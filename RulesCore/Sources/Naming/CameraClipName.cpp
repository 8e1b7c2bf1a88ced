// Camera clip names: the short clip ID of the two camera clip-name shapes, and the identity core and
// suffix that tell whether two clip names denote the same camera clip.

#include "Naming/NamingOperations.h"
#include "Shared/AsciiClass.h"

namespace qm_core_detail::naming_rules {
namespace {

bool digitsAt(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!isAsciiDigit(bytes[offset + i])) {
            return false;
        }
    }
    return true;
}

bool allZeros(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[offset + i] != '0') {
            return false;
        }
    }
    return true;
}

// Decimal digits read as a number from 0 upward.
int digitValue(const std::uint8_t* bytes, std::size_t offset, std::size_t count) {
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 10 + (bytes[offset + i] - '0');
    }
    return value;
}

// A001C002_230101_R1AB: letter, reel, "C", clip, "_", six digits, "_", letter, three letters or digits.
bool isShortShape(const std::uint8_t* s, std::size_t length) {
    if (length != 20 || !isAsciiUpper(s[0]) || !digitsAt(s, 1, 3) || s[4] != 'C' || !digitsAt(s, 5, 3) ||
        s[8] != '_' || !digitsAt(s, 9, 6) || s[15] != '_' || !isAsciiUpper(s[16])) {
        return false;
    }
    for (std::size_t i = 17; i < 20; ++i) {
        if (!isAsciiUpperOrDigit(s[i])) {
            return false;
        }
    }
    return !allZeros(s, 1, 3) && !allZeros(s, 5, 3);
}

// A_0001C001_230101_120000_a1B2C: two letters (or a letter and "_"), reel, "C", clip 001-400, date,
// time, "_", "a", "c" or "p", four letters or digits.
bool isLongShape(const std::uint8_t* s, std::size_t length) {
    if (length != 30 || !isAsciiUpper(s[0]) || !(isAsciiUpper(s[1]) || s[1] == '_') || !digitsAt(s, 2, 4) ||
        s[6] != 'C' || !digitsAt(s, 7, 3) || s[10] != '_' || !digitsAt(s, 11, 6) || s[17] != '_' ||
        !digitsAt(s, 18, 6) || s[24] != '_' || !(s[25] == 'a' || s[25] == 'c' || s[25] == 'p')) {
        return false;
    }
    for (std::size_t i = 26; i < 30; ++i) {
        if (!isAsciiUpperOrDigit(s[i])) {
            return false;
        }
    }
    const int clip = digitValue(s, 7, 3);
    return !allZeros(s, 2, 4) && clip >= 1 && clip <= 400;
}

// The length of the short clip ID, or 0 when the name has none.
std::size_t shortClipIdLength(const std::uint8_t* bytes, std::size_t length) {
    if (isShortShape(bytes, length)) {
        return 8;
    }
    if (isLongShape(bytes, length)) {
        return 10;
    }
    return 0;
}

std::size_t digitRun(const std::uint8_t* bytes, std::size_t length, std::size_t offset) {
    std::size_t end = offset;
    while (end < length && isAsciiDigit(bytes[end])) {
        ++end;
    }
    return end - offset;
}

// Digits without their leading zeros (one "0" when all are zeros).
void writeNumber(Writer& writer, const std::uint8_t* digits, std::size_t count) {
    std::size_t first = 0;
    while (first + 1 < count && digits[first] == '0') {
        ++first;
    }
    writer.put(digits + first, count - first);
}

struct Identity {
    std::size_t lettersLength = 0; // 0 for the "C" + clip shape
    std::size_t reelOffset = 0;
    std::size_t reelLength = 0;
    std::size_t clipOffset = 0;
    std::size_t clipLength = 0;
    bool matched = false;
};

Identity splitIdentity(const std::uint8_t* s, std::size_t length) {
    Identity identity;
    // Letters, an optional separator, the reel, any separators, "C", the clip.
    std::size_t offset = 0;
    while (offset < length && offset < 2 && isAsciiUpper(s[offset])) {
        ++offset;
    }
    if (offset > 0) {
        identity.lettersLength = offset;
        if (offset < length && (s[offset] == ' ' || s[offset] == '_')) {
            ++offset;
        }
        identity.reelOffset = offset;
        identity.reelLength = digitRun(s, length, offset);
        offset += identity.reelLength;
        while (offset < length && (s[offset] == ' ' || s[offset] == '_')) {
            ++offset;
        }
        if (identity.reelLength >= 2 && identity.reelLength <= 5 && offset < length && s[offset] == 'C') {
            identity.clipOffset = offset + 1;
            identity.clipLength = digitRun(s, length, identity.clipOffset);
            if (identity.clipLength >= 3 && identity.clipLength <= 5) {
                identity.matched = true;
                return identity;
            }
        }
    }
    // "C" and the clip alone.
    identity = Identity{};
    if (length > 0 && s[0] == 'C') {
        identity.clipOffset = 1;
        identity.clipLength = digitRun(s, length, 1);
        identity.matched = identity.clipLength >= 3 && identity.clipLength <= 5;
    }
    return identity;
}

} // namespace

bool shortClipIdOperation(const OperationInput& input, Writer& writer) {
    const std::size_t idLength = shortClipIdLength(input.bytes, input.length);
    if (idLength == 0) {
        return false;
    }
    writer.put(input.bytes, idLength);
    return true;
}

bool filenameClipNameOperation(const OperationInput& input, Writer& writer) {
    const std::size_t idLength = input.a != 0 ? shortClipIdLength(input.bytes, input.length) : 0;
    writer.put(input.bytes, idLength != 0 ? idLength : input.length);
    return true;
}

bool clipIdentityPartOperation(const OperationInput& input, Writer& writer) {
    const Identity identity = splitIdentity(input.bytes, input.length);
    const bool wantsSuffix = input.a != 0;
    if (!identity.matched) {
        if (!wantsSuffix) {
            writer.put(input.bytes, input.length);
        }
        return true;
    }
    const std::size_t suffixOffset = identity.clipOffset + identity.clipLength;
    if (wantsSuffix) {
        writer.put(input.bytes + suffixOffset, input.length - suffixOffset);
        return true;
    }
    writer.put(input.bytes, identity.lettersLength);
    if (identity.lettersLength > 0) {
        writeNumber(writer, input.bytes + identity.reelOffset, identity.reelLength);
    }
    writer.put('C');
    writeNumber(writer, input.bytes + identity.clipOffset, identity.clipLength);
    return true;
}

} // namespace qm_core_detail::naming_rules
