// Writer conversion path order and the small writer rules (transfer tags, MOV tail, hidden attempt
// file, streaming master latch).

#include <RulesCore/qm_core_disk_guard.h>

namespace {

constexpr uint32_t pathBit(uint32_t path) {
    return UINT32_C(1) << path;
}

// The first path of the preference order that is available and has not failed yet.
template <unsigned N>
uint32_t firstRemaining(uint32_t available, uint32_t failed, const uint32_t (&order)[N]) {
    const uint32_t remaining = available & ~failed;
    for (const uint32_t path : order) {
        if ((remaining & pathBit(path)) != 0) {
            return path;
        }
    }
    return QM_CORE_WRITER_PATH_NONE;
}

// Direct v210 first (no conversion at all), then the platform transfer, then the GPU widening.
constexpr uint32_t v210Order[] = {QM_CORE_WRITER_PATH_DIRECT_V210, QM_CORE_WRITER_PATH_VT,
                                  QM_CORE_WRITER_PATH_METAL};
// A wide resize needs the exact GPU widening first; the direct path cannot resize at all.
constexpr uint32_t wideResizeOrder[] = {QM_CORE_WRITER_PATH_METAL, QM_CORE_WRITER_PATH_VT};

} // namespace

extern "C" uint32_t qm_core_writer_v210_next_path(uint32_t available_paths, uint32_t failed_paths) {
    return firstRemaining(available_paths, failed_paths, v210Order);
}

extern "C" uint32_t qm_core_writer_resize_next_path(uint32_t available_paths, uint32_t failed_paths,
                                                    qm_core_bool wide) {
    return wide != 0 ? firstRemaining(available_paths, failed_paths, wideResizeOrder)
                     : firstRemaining(available_paths, failed_paths, v210Order);
}

extern "C" qm_core_bool qm_core_writer_sdr_transfer_tags_equivalent(uint32_t first, uint32_t second) {
    const auto isSdrCurve = [](uint32_t code) {
        return code == QM_CORE_WRITER_TRANSFER_BT709 || code == QM_CORE_WRITER_TRANSFER_BT2020;
    };
    return (isSdrCurve(first) && isSdrCurve(second)) ? 1 : 0;
}

extern "C" uint32_t qm_core_writer_completed_mov_tail_bytes(uint64_t file_size, uint64_t expected_end) {
    if (file_size <= expected_end) {
        return 0;
    }
    const uint64_t excess = file_size - expected_end;
    return excess <= 7 ? static_cast<uint32_t>(excess) : 0;
}

extern "C" qm_core_bool qm_core_writer_should_preserve_hidden(qm_core_bool outcome_5,
                                                              qm_core_bool public_growing_file,
                                                              uint64_t count, qm_core_bool outcome_4) {
    return (outcome_5 == 0 && public_growing_file == 0 && count != 0 && outcome_4 != 0) ? 1 : 0;
}

extern "C" qm_core_bool qm_core_writer_drop_latches_streaming_master(
    uint32_t drop_scope, qm_core_bool is_dropping_writer, qm_core_bool writer_required,
    qm_core_bool writer_streams, qm_core_bool drop_concerns_audio, qm_core_bool writer_has_audio) {
    if (writer_required == 0 || writer_streams == 0) {
        return 0;
    }
    // An audio drop cannot break a file that carries no audio.
    if (drop_concerns_audio != 0 && writer_has_audio == 0) {
        return 0;
    }
    return (drop_scope == 0 || is_dropping_writer != 0) ? 1 : 0;
}
