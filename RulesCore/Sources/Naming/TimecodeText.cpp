// Timecode text of a file name in one of the four timecode formats.

#include "Naming/Cursor.h"
#include "Naming/NamingOperations.h"

namespace qm_core_detail::naming_rules {
namespace {

// Below this state the text is no timecode; at it the timecode has no frames.
constexpr std::uint64_t kStateWithoutFrames = 3;

} // namespace

bool timecodeTextOperation(const OperationInput& input, Writer& writer) {
    Cursor cursor(input.bytes, input.length);
    std::uint64_t state = 0;
    TextField hours;
    TextField minutes;
    TextField seconds;
    TextField frames;
    TextField fallback;
    if (!cursor.readU64(state) || !cursor.readPresentText(hours) || !cursor.readPresentText(minutes) ||
        !cursor.readPresentText(seconds) || !cursor.readPresentText(frames) ||
        !cursor.readPresentText(fallback) || !cursor.atEnd()) {
        return false;
    }
    if (state < kStateWithoutFrames) {
        writer.put(fallback.bytes, fallback.length);
        return true;
    }
    const std::int64_t format = input.a;
    const bool colons = format >= 2;
    writer.put(hours.bytes, hours.length);
    if (colons) {
        writer.put(':');
    }
    writer.put(minutes.bytes, minutes.length);
    if (colons) {
        writer.put(':');
    }
    writer.put(seconds.bytes, seconds.length);
    if (format != 1 && format != 3) {
        return true;
    }
    if (format == 3) {
        writer.put(':');
    }
    if (state == kStateWithoutFrames) {
        writer.putText("00");
    } else {
        writer.put(frames.bytes, frames.length);
    }
    return true;
}

} // namespace qm_core_detail::naming_rules
