#pragma once
// The road every report document takes: measure without a buffer, answer the size when the buffer
// is missing or short, else emit again into the buffer. Emitters are deterministic, so both passes
// produce the same bytes.

#include "Reports/ReportWriter.h"
#include "Shared/ByteString.h"

#include <RulesCore/qm_core_report.h>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace qm_core_detail::report {

inline QMCoreReportWriteResult refusedResult() {
    return QMCoreReportWriteResult{0, 0, QM_CORE_REPORT_STATUS_REFUSED};
}

// The output buffer follows the byte-string argument rule: a null buffer only with capacity 0.
inline bool capacityIsValid(const std::uint8_t* out, std::size_t capacity) {
    return byteStringIsValid(out, capacity);
}

// Emit is callable as bool(ReportWriter&) and returns false when the document must be refused.
// maximumSize bounds the measured document (larger is refused).
template <class Emit>
QMCoreReportWriteResult runDocument(Emit&& emit, std::uint8_t* out, std::size_t capacity,
                                    std::size_t maximumSize = std::numeric_limits<std::size_t>::max()) {
    ReportWriter measure(nullptr, 0);
    if (!emit(measure) || measure.failed() || measure.position() > maximumSize) {
        return refusedResult();
    }
    const std::size_t total = measure.position();
    if (out == nullptr || capacity < total) {
        return QMCoreReportWriteResult{total, 0, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL};
    }
    ReportWriter fill(out, capacity);
    if (!emit(fill) || fill.failed() || fill.position() != total) {
        return refusedResult();
    }
    return QMCoreReportWriteResult{total, total, QM_CORE_REPORT_STATUS_WRITTEN};
}

} // namespace qm_core_detail::report
