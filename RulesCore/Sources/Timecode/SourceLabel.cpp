// Parsing of source timecode labels and the test whether a label names a real frame at a rate.

#include "Shared/AsciiClass.h"
#include "Timecode/TimecodeArithmetic.h"

#include <RulesCore/qm_core_timecode.h>
#include <initializer_list>

namespace qm_core_detail::timecode {

bool source_label_is_exact(QMCoreTimecodeComponents packed, std::int64_t numerator, std::int64_t denominator,
                           bool dropFrame) {
    const Components c = unpack(packed);
    if (numerator < 1 || denominator < 1 || c.hours >= 24 || c.minutes >= 60 || c.seconds >= 60) {
        return false;
    }
    const Wide p = numerator;
    const Wide q = denominator;
    if (p > 120 * q) {
        return false;
    }
    const Wide nominal = (p + q / 2) / q;
    if (nominal < 1 || nominal > 120 || c.frames >= nominal) {
        return false;
    }
    // Drop-frame labels exist only at a true 1000/1001 rate with a drop-frame form.
    if (dropFrame && ((nominal != 30 && nominal != 60 && nominal != 120) || p * 1001 != nominal * 1000 * q)) {
        return false;
    }
    const auto rate = static_cast<std::int32_t>(nominal);
    const std::int64_t count = componentsToFrameCount(packed, rate, dropFrame);
    // A dropped frame number comes back as another label.
    return frameCountToComponents(count, rate, dropFrame) == packed;
}

} // namespace qm_core_detail::timecode

namespace {

using qm_core_detail::isAsciiDigit;

unsigned digitValue(std::uint8_t byte) {
    return static_cast<unsigned>(byte - '0');
}

} // namespace

extern "C" qm_core_bool qm_core_timecode_source_label_is_exact(QMCoreTimecodeComponents components,
                                                               int64_t rate_numerator,
                                                               int64_t rate_denominator,
                                                               qm_core_bool drop_frame) {
    return qm_core_detail::timecode::source_label_is_exact(components, rate_numerator, rate_denominator,
                                                           drop_frame != 0)
               ? 1
               : 0;
}

extern "C" QMCoreParsedTimecodeLabel qm_core_timecode_parse_source_label(QMCoreTimecodeLabel label,
                                                                         int64_t rate_numerator,
                                                                         int64_t rate_denominator) {
    const QMCoreParsedTimecodeLabel refused{};
    const std::uint32_t length = label.length;
    if (length != 11 && length != 12) {
        return refused;
    }
    const std::uint8_t* bytes = label.bytes;
    if (bytes[2] != ':' || bytes[5] != ':' || (bytes[8] != ':' && bytes[8] != ';')) {
        return refused;
    }
    for (const std::uint32_t index : {0u, 1u, 3u, 4u, 6u, 7u}) {
        if (!isAsciiDigit(bytes[index])) {
            return refused;
        }
    }
    unsigned frames = 0;
    for (std::uint32_t index = 9; index < length; ++index) {
        if (!isAsciiDigit(bytes[index])) {
            return refused;
        }
        frames = frames * 10 + digitValue(bytes[index]);
    }
    if (frames > 255) {
        return refused;
    }
    qm_core_detail::timecode::Components c;
    c.hours = static_cast<std::uint8_t>(digitValue(bytes[0]) * 10 + digitValue(bytes[1]));
    c.minutes = static_cast<std::uint8_t>(digitValue(bytes[3]) * 10 + digitValue(bytes[4]));
    c.seconds = static_cast<std::uint8_t>(digitValue(bytes[6]) * 10 + digitValue(bytes[7]));
    c.frames = static_cast<std::uint8_t>(frames);

    QMCoreParsedTimecodeLabel parsed{};
    parsed.components = qm_core_detail::timecode::pack(c);
    parsed.dropFrame = bytes[8] == ';' ? 1 : 0;
    parsed.exact = qm_core_detail::timecode::source_label_is_exact(parsed.components, rate_numerator,
                                                                   rate_denominator, parsed.dropFrame != 0)
                       ? 1
                       : 0;
    return parsed;
}
