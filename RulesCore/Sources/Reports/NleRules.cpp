// Final Cut delivery rules: the audio attributes of a delivered asset and why a delivery waits.

#include "Reports/ReportDocument.h"

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using qm_core_detail::report::ReportWriter;

constexpr uint64_t kMaximumAudioSources = 64;
constexpr uint32_t kMaximumChannels = 64;
constexpr double kMaximumSampleRate = 768000.0;
constexpr size_t kMaximumAttributesLength = 128;

// The shared channel count of every source, or 0 when the sources differ.
uint32_t commonChannelCount(const QMCoreNLEAudioLayout& layout) {
    const uint32_t first = layout.channel_counts[0];
    for (uint64_t i = 1; i < layout.source_count; ++i) {
        if (layout.channel_counts[i] != first) {
            return 0;
        }
    }
    return first;
}

void putAttribute(ReportWriter& writer, const char* name, uint64_t value) {
    writer.put(' ');
    writer.putText(name);
    writer.putText("=\"");
    writer.putUnsigned(value);
    writer.put('"');
}

bool emitAudioAttributes(ReportWriter& writer, const QMCoreNLEAudioLayout& layout) {
    if (layout.source_count == 0) {
        return true;
    }
    putAttribute(writer, "audioSources", layout.source_count);
    const uint32_t channels = commonChannelCount(layout);
    if (channels >= 1 && channels <= kMaximumChannels) {
        putAttribute(writer, "audioChannels", channels);
    }
    const double rate = layout.sample_rate;
    if (rate >= 1.0 && rate <= kMaximumSampleRate && std::floor(rate) == rate) {
        putAttribute(writer, "audioRate", static_cast<uint64_t>(rate));
    }
    return true;
}

} // namespace

extern "C" QMCoreReportWriteResult qm_core_nle_fcp_audio_attributes(const QMCoreNLEAudioLayout* layout,
                                                                    uint8_t* out, size_t capacity) {
    using namespace qm_core_detail::report;
    if (layout == nullptr || !capacityIsValid(out, capacity) || layout->source_count > kMaximumAudioSources ||
        (layout->channel_counts == nullptr && layout->source_count > 0)) {
        return refusedResult();
    }
    return runDocument([&](ReportWriter& writer) { return emitAudioAttributes(writer, *layout); }, out,
                       capacity, kMaximumAttributesLength);
}

extern "C" int32_t qm_core_nle_fcp_hold_reason(qm_core_bool installed, qm_core_bool running,
                                               qm_core_bool launch_if_needed, qm_core_bool recording_active) {
    if (installed == 0) {
        return QM_CORE_NLE_FCP_HOLD_NOT_INSTALLED;
    }
    if (running != 0) {
        return QM_CORE_NLE_FCP_HOLD_NONE;
    }
    if (launch_if_needed == 0) {
        return QM_CORE_NLE_FCP_HOLD_NOT_RUNNING;
    }
    return recording_active != 0 ? QM_CORE_NLE_FCP_HOLD_RECORDING_BLOCKS_LAUNCH : QM_CORE_NLE_FCP_HOLD_NONE;
}
