#include <QMSettings/Recording/QMRecordFlagEvidenceWord.h>

namespace {

// A count in a 16-bit field: negative counts as 0, 65535 and above saturate at 0xFFFF.
std::uint64_t saturated16(std::int64_t value) {
    if (value < 0) {
        return 0;
    }
    return value >= 0xFFFF ? 0xFFFFU : static_cast<std::uint64_t>(value);
}

} // namespace

std::int64_t QMRecordFlagEvidenceWord(std::int32_t rail, bool evidenceSeen,
                                      const QMRecordFlagPacketDropoutLatch& latch, std::int64_t graceFrames) {
    std::uint64_t word = static_cast<std::uint64_t>(static_cast<std::uint32_t>(rail)) & 0xFU;
    const bool dropout = latch.latched && latch.inDropout;
    if (evidenceSeen) {
        word |= 1U << 4;
    }
    if (latch.latched) {
        word |= 1U << 5;
    }
    if (dropout) {
        word |= 1U << 6;
    }
    if (dropout && latch.handedOver) {
        word |= 1U << 7;
    }
    if (latch.noStop) {
        word |= 1U << 8;
    }
    word |= saturated16(latch.dropoutEpisodes) << 16;
    word |= saturated16(graceFrames) << 32;
    return static_cast<std::int64_t>(word);
}
