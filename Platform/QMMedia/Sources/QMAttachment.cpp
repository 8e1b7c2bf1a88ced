#include <QMMedia/QMAttachment.h>
#include <cmath>

std::optional<double> QMAttachmentNumber(const QMAttachmentValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    return std::nullopt;
}

std::optional<std::int64_t> QMAttachmentInteger(const QMAttachmentValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return *integer;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // 2^63 itself is not representable as int64, so the upper bound is exclusive.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (std::isfinite(*real) && std::trunc(*real) == *real && *real >= -kTwoTo63 && *real < kTwoTo63) {
            return static_cast<std::int64_t>(*real);
        }
    }
    return std::nullopt;
}
