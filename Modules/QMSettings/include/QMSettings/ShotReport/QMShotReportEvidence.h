#pragma once
// One shot-report value as the report shows it, with where it came from: the source ("camera",
// "hud", "user", "file", "recording" or "unknown"), when it was observed, the recognition confidence
// of a value read from the camera's monitor overlay, the input's timecode and the clip metadata epoch
// at that moment. Clip metadata and shot info keep maps of them keyed by report column.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct QMShotReportEvidence {
    // The source values the system writes.
    static constexpr std::string_view sourceCamera = "camera";
    static constexpr std::string_view sourceHUD = "hud";
    static constexpr std::string_view sourceUser = "user";
    static constexpr std::string_view sourceFile = "file";
    static constexpr std::string_view sourceRecording = "recording";
    static constexpr std::string_view sourceUnknown = "unknown";

    // Every value is given; nothing is checked or changed.
    QMShotReportEvidence(std::string textValue, std::string sourceValue,
                         std::optional<QMDate> observedAtValue, std::optional<float> confidenceValue,
                         std::optional<std::string> timecodeValue, std::optional<std::uint64_t> epochValue);

    std::string text;
    std::string source;
    std::optional<QMDate> observedAt;
    // A fraction, 1 meaning certain; present only for recognised values.
    std::optional<float> confidence;
    std::optional<std::string> timecode;
    // The input's clip metadata epoch when the value was taken.
    std::optional<std::uint64_t> epoch;

    friend bool operator==(const QMShotReportEvidence&, const QMShotReportEvidence&) = default;
};

// The report evidence of one take or input, keyed by report field.
using QMShotReportEvidenceMap = std::map<std::string, QMShotReportEvidence>;

namespace qm_shot_report_evidence_map {
// Over every entry in key order.
std::size_t hashValue(const QMShotReportEvidenceMap& map) noexcept;
} // namespace qm_shot_report_evidence_map

template <> struct std::hash<QMShotReportEvidence> {
    std::size_t operator()(const QMShotReportEvidence& evidence) const noexcept;
};
