// Clip metadata from arbitrary bytes: the report evidence, focus distance and colour space decoders
// it holds never throw or crash and round-trip what they accept; the reel rules take any text,
// including bytes that are not UTF-8, without crashing.
#include "ShotReport/ShotReportJSON.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Take/ClipMetadata.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void exerciseReelRules(ClipMetadata& metadata, const std::string& text) {
    metadata.setReel(text);
    (void)metadata.derivedReelDigitWidth();
    metadata.setReelNumber(static_cast<std::int64_t>(text.size()) * 37 - 100);
    metadata.setReel(text);
    metadata.setCameraLabelLocked(false);
    metadata.restoreConfirmedFilenameReel(text, text.substr(0, text.size() / 2));
    (void)metadata.filenameReel();
    metadata.stampSDIAutoReel(text, text.substr(0, text.size() / 3), text);
    (void)metadata.confirmedFilenameReel();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ClipMetadata metadata;
    exerciseReelRules(metadata, bytes);

    const auto json = qm_settings_json::parse(bytes);
    if (!json) {
        return 0;
    }
    if (json->is_string()) {
        exerciseReelRules(metadata, json->get<std::string>());
    }
    if (const auto map = qm_shot_report_evidence_map::fromJSON(*json)) {
        metadata.reportHUDFields = *map;
        const auto encoded = qm_shot_report_evidence_map::toJSON(*map);
        if (!encoded) {
            std::abort();
        }
        const auto again = qm_shot_report_evidence_map::fromJSON(*encoded);
        if (!again || !(*again == *map)) {
            std::abort();
        }
    }
    if (const auto distance = fromJSON<QMLensFocusDistance>(*json)) {
        (void)distance->reportText();
        if (!(fromJSON<QMLensFocusDistance>(toJSON(*distance)).value() == *distance)) {
            std::abort();
        }
        metadata.stampReportReadings(QMCameraReportReading(*distance, std::nullopt, QMDate{}, std::nullopt,
                                                           std::nullopt, std::nullopt),
                                     QMDate{});
    }
    if (const auto space = fromJSON<QMSDIOutputColorSpace>(*json)) {
        (void)space->reportText();
    }
    (void)std::hash<ClipMetadata>{}(metadata);
    return 0;
}
