// Packing rules of the editorial handoff manifest: which optional sections and keys it writes.

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kUuidTextLength = 36;

bool sameUuidText(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength) {
    if (a == nullptr || b == nullptr || aLength != kUuidTextLength || bLength != kUuidTextLength) {
        return false;
    }
    for (size_t i = 0; i < kUuidTextLength; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

uint32_t bitIf(qm_core_bool flag, unsigned bit) {
    return flag != 0 ? (uint32_t{1} << bit) : 0;
}

} // namespace

extern "C" uint32_t qm_core_report_manifest_schema(qm_core_bool a, qm_core_bool b, qm_core_bool c) {
    if (c != 0) {
        return 4;
    }
    if (b != 0) {
        return 3;
    }
    return a != 0 ? 2 : 1;
}

extern "C" uint32_t qm_core_report_manifest_clip_name_source(uint64_t clip_name_length) {
    return clip_name_length == 0 ? 1 : 0;
}

extern "C" uint32_t qm_core_report_manifest_identity_match(const uint8_t* a1, size_t a1_length,
                                                           const uint8_t* a2, size_t a2_length,
                                                           const uint8_t* a3, size_t a3_length,
                                                           const uint8_t* b1, size_t b1_length,
                                                           const uint8_t* b2, size_t b2_length,
                                                           const uint8_t* b3, size_t b3_length) {
    return (sameUuidText(a1, a1_length, b1, b1_length) && sameUuidText(a2, a2_length, b2, b2_length) &&
            sameUuidText(a3, a3_length, b3, b3_length))
               ? 1
               : 0;
}

extern "C" uint32_t qm_core_report_manifest_optional_flags(qm_core_bool f1, qm_core_bool f2, qm_core_bool f3,
                                                           qm_core_bool f4, qm_core_bool f5,
                                                           qm_core_bool f6) {
    return bitIf(f1, 0) | bitIf(f2, 1) | bitIf(f3, 2) | bitIf(f4, 3) | bitIf(f5, 4) | bitIf(f6, 5);
}

extern "C" uint32_t qm_core_report_manifest_receipt_flags(qm_core_bool f1, qm_core_bool f2, qm_core_bool f3,
                                                          qm_core_bool f4) {
    return bitIf(f1, 0) | bitIf(f2, 1) | bitIf(f3, 2) | bitIf(f4, 3);
}

extern "C" uint32_t qm_core_report_manifest_take_flags(
    qm_core_bool fps_present, qm_core_bool timecode_usable, int64_t frame_duration_numerator,
    int64_t frame_duration_denominator, int64_t video_frame_count, qm_core_bool start_text_present,
    qm_core_bool end_text_present, int64_t end_day_offset, double fps, double duration) {
    uint32_t flags = 0;
    flags |= bitIf(fps_present != 0 && std::isfinite(fps), 0);
    flags |= bitIf(std::isfinite(duration), 1);
    if (timecode_usable == 0) {
        return flags;
    }
    flags |= bitIf(frame_duration_numerator > 0 && frame_duration_denominator > 0, 2);
    flags |= bitIf(video_frame_count > 0, 3);
    if (start_text_present != 0) {
        flags |= bitIf(1, 4);
        flags |= bitIf(end_text_present != 0, 5);
        flags |= bitIf(end_day_offset > 0, 6);
    }
    return flags;
}
