#include "Naming/NumberText.h"

namespace qm_core_detail::naming_rules {

void writePaddedWide(Writer& writer, std::int64_t value, std::int64_t width) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::int64_t digits = 1;
    for (std::uint64_t rest = magnitude / 10; rest != 0; rest /= 10) {
        ++digits;
    }
    const std::int64_t cappedWidth = width > kMaximumPaddedWidth ? kMaximumPaddedWidth : width;
    const std::int64_t used = digits + (negative ? 1 : 0);
    if (negative) {
        writer.put('-');
    }
    if (cappedWidth > used) {
        writer.putRepeated('0', static_cast<std::size_t>(cappedWidth - used));
    }
    writer.putUnsigned(magnitude);
}

void writePadded(Writer& writer, std::int64_t value, std::int64_t width) {
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
    writePaddedWide(writer, low, width);
}

void writeLetters(Writer& writer, std::int64_t value) {
    if (value < 1) {
        writer.put('A');
        return;
    }
    char letters[16];
    int count = 0;
    auto rest = static_cast<std::uint64_t>(value);
    while (rest > 0) {
        --rest;
        letters[count++] = static_cast<char>('A' + rest % 26);
        rest /= 26;
    }
    while (count > 0) {
        writer.put(static_cast<std::uint8_t>(letters[--count]));
    }
}

void writeCounter(Writer& writer, std::int64_t value, std::int64_t format, std::int64_t defaultFormat) {
    if (format == 0) {
        if (defaultFormat < 1 || defaultFormat > 6) {
            writePadded(writer, value, 2);
            return;
        }
        format = defaultFormat;
    }
    if (format == 6) {
        writeLetters(writer, value);
        return;
    }
    writePadded(writer, value, format < 1 ? 1 : (format > 5 ? 5 : format));
}

bool letterValue(const std::uint8_t* letters, std::size_t length, std::int64_t& value) {
    std::int64_t result = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t upper =
            letters[i] >= 'a' && letters[i] <= 'z' ? letters[i] - ('a' - 'A') : letters[i];
        if (upper < 'A' || upper > 'Z') {
            return false;
        }
        if (__builtin_mul_overflow(result, 26, &result) ||
            __builtin_add_overflow(result, upper - 'A' + 1, &result)) {
            return false;
        }
    }
    value = result;
    return true;
}

} // namespace qm_core_detail::naming_rules
