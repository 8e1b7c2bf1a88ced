// Slate arithmetic on text: shot bump and reset (digits, then letters) and the reel bump.

#include "Naming/NamingOperations.h"
#include "Naming/NumberText.h"

#include <limits>

namespace qm_core_detail::naming_rules {
namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t kMaximumShotLetters = 4;

bool isAsciiLetter(std::uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// A shot as leading digits D, then ASCII letters L, then the rest R.
struct ShotParts {
    std::size_t digits = 0;
    std::size_t letters = 0;
    std::size_t rest = 0;
};

ShotParts splitShot(const std::uint8_t* shot, std::size_t length) {
    ShotParts parts;
    while (parts.digits < length && shot[parts.digits] >= '0' && shot[parts.digits] <= '9') {
        ++parts.digits;
    }
    while (parts.digits + parts.letters < length && isAsciiLetter(shot[parts.digits + parts.letters])) {
        ++parts.letters;
    }
    parts.rest = length - parts.digits - parts.letters;
    return parts;
}

bool decimalValue(const std::uint8_t* digits, std::size_t count, std::int64_t& value) {
    std::int64_t result = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (__builtin_mul_overflow(result, 10, &result) ||
            __builtin_add_overflow(result, digits[i] - '0', &result)) {
            return false;
        }
    }
    value = result;
    return true;
}

// a + b, saturating the way the slate wants: an overflow is 1 when b is below 1, else the largest value.
std::int64_t bumpedValue(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!checkedAdd(a, b, sum)) {
        return b < 1 ? 1 : kInt64Max;
    }
    return sum < 1 ? 1 : sum;
}

} // namespace

bool shotBumpOperation(const OperationInput& input, Writer& writer) {
    const std::int64_t delta = input.a;
    const std::int64_t width = clampWidth(input.b);
    if (input.length == 0) {
        writePaddedWide(writer, delta >= 2 ? delta : 1, width);
        return true;
    }
    const ShotParts parts = splitShot(input.bytes, input.length);
    if (parts.rest != 0 || parts.letters > kMaximumShotLetters) {
        writer.put(input.bytes, input.length);
        return true;
    }
    if (parts.letters == 0) {
        std::int64_t value = 0;
        if (!decimalValue(input.bytes, parts.digits, value)) {
            writer.put(input.bytes, input.length);
            return true;
        }
        writePaddedWide(writer, bumpedValue(value, delta), width);
        return true;
    }
    std::int64_t letters = 0;
    letterValue(input.bytes + parts.digits, parts.letters, letters);
    std::int64_t bumped = 0;
    if (!checkedAdd(letters, delta, bumped)) {
        bumped = delta < 0 ? 1 : kMaximumShotLetterValue;
    }
    bumped = bumped < 1 ? 1 : (bumped > kMaximumShotLetterValue ? kMaximumShotLetterValue : bumped);
    writer.put(input.bytes, parts.digits);
    writeLetters(writer, bumped);
    return true;
}

bool shotResetOperation(const OperationInput& input, Writer& writer) {
    const std::int64_t width = clampWidth(input.a);
    const ShotParts parts = splitShot(input.bytes, input.length);
    if (parts.letters > 0 && parts.rest == 0) {
        writer.put(input.bytes, parts.digits);
        writer.put('A');
        return true;
    }
    writePadded(writer, 1, width);
    return true;
}

bool reelBumpOperation(const OperationInput& input, Writer& writer) {
    // Only the reel's byte length is used: the new number keeps the old number of digits.
    const std::size_t width = input.length;
    writePaddedWide(writer, bumpedValue(input.a, input.b),
                width > static_cast<std::size_t>(kMaximumPaddedWidth) ? kMaximumPaddedWidth
                                                                      : static_cast<std::int64_t>(width));
    return true;
}

} // namespace qm_core_detail::naming_rules
