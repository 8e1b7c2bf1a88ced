#include "Recording/QMRecordingMediaTime.h"

#include <limits>
#include <numeric>

namespace {
__extension__ typedef __int128 Int128;
} // namespace

QMRecordingMediaTime QMRecordingMediaTimeAdd(QMRecordingMediaTime a, QMRecordingMediaTime b) {
    if (!a.isNumeric() || !b.isNumeric()) {
        return QMRecordingMediaTime::invalid();
    }
    const std::int64_t common =
        std::lcm(static_cast<std::int64_t>(a.timescale), static_cast<std::int64_t>(b.timescale));
    if (common > std::numeric_limits<std::int32_t>::max()) {
        return QMRecordingMediaTime::invalid();
    }
    const Int128 sum = static_cast<Int128>(a.value) * (common / a.timescale) +
                       static_cast<Int128>(b.value) * (common / b.timescale);
    if (sum > std::numeric_limits<std::int64_t>::max() || sum < std::numeric_limits<std::int64_t>::min()) {
        return QMRecordingMediaTime::invalid();
    }
    return QMRecordingMediaTime::make(static_cast<std::int64_t>(sum), static_cast<std::int32_t>(common));
}

bool QMRecordingMediaTimeIsLater(QMRecordingMediaTime a, QMRecordingMediaTime b) {
    return static_cast<Int128>(a.value) * b.timescale > static_cast<Int128>(b.value) * a.timescale;
}
