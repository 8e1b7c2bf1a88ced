// Admission of the program output's rotation and scale. Interlaced frames cannot be turned by a
// quarter or resampled without mixing their fields, so only half turns and scale 1 pass there.

#include <RulesCore/qm_core_output_rules.h>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int32_t interlacedScan = 2;

} // namespace

extern "C" QMCoreOutputGeometryAdmission qm_core_output_geometry_admission(uint32_t quarter_turns,
                                                                           int32_t scan, double scale) {
    const bool interlaced = scan == interlacedScan;
    const bool scaleValid = std::isfinite(scale) && scale > 0.0;
    const bool rotation = quarter_turns <= 3 && (!interlaced || quarter_turns % 2 == 0);
    const bool scaleAdmitted = scaleValid && (!interlaced || scale == 1.0);
    return QMCoreOutputGeometryAdmission{rotation ? 1u : 0u, scaleAdmitted ? 1u : 0u, interlaced ? 1u : 0u};
}
