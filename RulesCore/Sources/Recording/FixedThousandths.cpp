#include "Recording/FixedThousandths.h"

#include <cmath>
#include <cstdint>

namespace qm_core_detail {
namespace {

// Enough 32-bit words for the largest finite double (below 2^1024).
constexpr int wideWords = 33;
// Nine-digit groups of a number below 2^1024 (at most 309 digits).
constexpr int decimalGroups = 35;
constexpr std::uint32_t groupBase = 1000000000;

// The decimal digits of mantissa * 2^exponent, exactly, for exponent 0..971.
void putShiftedInteger(OutputWriter& writer, std::uint64_t mantissa, int exponent) {
    std::uint32_t words[wideWords] = {};
    const int wordShift = exponent / 32;
    const int bitShift = exponent % 32;
    // mantissa < 2^53 and bitShift < 32, so the shifted mantissa spans at most three words.
    const std::uint64_t low = mantissa << bitShift;
    const std::uint64_t high = bitShift == 0 ? 0 : mantissa >> (64 - bitShift);
    const std::uint32_t shiftedWords[3] = {static_cast<std::uint32_t>(low),
                                           static_cast<std::uint32_t>(low >> 32),
                                           static_cast<std::uint32_t>(high)};
    for (int k = 0; k < 3 && wordShift + k < wideWords; ++k) {
        words[wordShift + k] = shiftedWords[k];
    }

    std::uint32_t groups[decimalGroups] = {};
    int groupCount = 0;
    int top = wideWords - 1;
    while (top >= 0 && words[top] == 0) {
        --top;
    }
    while (top >= 0 && groupCount < decimalGroups) {
        std::uint64_t remainder = 0;
        for (int i = top; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | words[i];
            words[i] = static_cast<std::uint32_t>(current / groupBase);
            remainder = current % groupBase;
        }
        groups[groupCount++] = static_cast<std::uint32_t>(remainder);
        while (top >= 0 && words[top] == 0) {
            --top;
        }
    }
    if (groupCount == 0) {
        writer.put('0');
        return;
    }
    writer.putUnsigned(groups[groupCount - 1]);
    for (int g = groupCount - 2; g >= 0; --g) {
        std::uint32_t group = groups[g];
        char digits[9];
        for (int d = 8; d >= 0; --d) {
            digits[d] = static_cast<char>('0' + group % 10);
            group /= 10;
        }
        writer.put(digits, sizeof digits);
    }
}

void putThreeDigits(OutputWriter& writer, std::uint64_t value) {
    writer.put(static_cast<std::uint8_t>('0' + value / 100 % 10));
    writer.put(static_cast<std::uint8_t>('0' + value / 10 % 10));
    writer.put(static_cast<std::uint8_t>('0' + value % 10));
}

} // namespace

void putFixedThousandths(OutputWriter& writer, double value) {
    if (std::isnan(value)) {
        writer.putText("NaN");
        return;
    }
    if (std::signbit(value)) {
        writer.put('-');
        value = -value;
    }
    if (std::isinf(value)) {
        writer.putText("inf");
        return;
    }
    // value = mantissa * 2^exponent exactly, with a mantissa of at most 53 bits.
    int binaryExponent = 0;
    const double fraction = std::frexp(value, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int exponent = binaryExponent - 53;

    if (exponent >= 0) {
        putShiftedInteger(writer, mantissa, exponent);
        writer.putText(".000");
        return;
    }
    // Thousandths = mantissa * 1000 / 2^shift, rounded half to even; mantissa * 1000 < 2^63.
    const std::uint64_t scaled = mantissa * 1000;
    const int shift = -exponent;
    std::uint64_t thousandths = 0;
    if (shift < 64) {
        thousandths = scaled >> shift;
        const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (remainder > half || (remainder == half && (thousandths & 1) != 0)) {
            ++thousandths;
        }
    } // else the value is below half a thousandth and rounds to 0
    writer.putUnsigned(thousandths / 1000);
    writer.put('.');
    putThreeDigits(writer, thousandths % 1000);
}

} // namespace qm_core_detail
