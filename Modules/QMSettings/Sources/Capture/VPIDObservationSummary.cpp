#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/VPIDObservationSummary.h>
#include <vector>

std::string VPIDObservationSummary::diagnosticLine() const {
    if (!authorityObserved && observedFrames < 1) {
        return "ST352 none";
    }
    std::vector<std::string> parts;
    parts.push_back("ST352 " + std::to_string(observedFrames) + "f");
    if (conflictedFrames > 0) {
        parts.push_back("conflict " + std::to_string(conflictedFrames));
    }
    if (malformedFrames > 0) {
        parts.push_back("malformed " + std::to_string(malformedFrames));
    }
    if (dataSpaceUnknownFrames > 0) {
        parts.push_back("dataspace unknown " + std::to_string(dataSpaceUnknownFrames));
    }
    parts.emplace_back(trustworthy ? "trusted" : "untrusted");
    parts.emplace_back(linkAxisProven ? "link proven" : "link unproven");
    parts.emplace_back(colorAuthorityQualified ? "color authority" : "not color authority");
    // The codes are only worth reading when the identifier is trusted.
    if (trustworthy) {
        parts.push_back("T" + std::to_string(transferCode) + "/C" + std::to_string(colorimetryCode));
    }
    std::string line;
    for (const std::string& part : parts) {
        if (!line.empty()) {
            line += " \u00B7 ";
        }
        line += part;
    }
    return line;
}

std::size_t
std::hash<VPIDObservationSummary>::operator()(const VPIDObservationSummary& summary) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, summary.authorityObserved);
    settings_field_hashing::combine(seed, summary.conflicted);
    settings_field_hashing::combine(seed, summary.malformed);
    settings_field_hashing::combine(seed, summary.dataSpaceUnknown);
    settings_field_hashing::combine(seed, summary.linkAxisProven);
    settings_field_hashing::combine(seed, summary.trustworthy);
    settings_field_hashing::combine(seed, summary.colorAuthorityQualified);
    settings_field_hashing::combine(seed, summary.observedFrames);
    settings_field_hashing::combine(seed, summary.conflictedFrames);
    settings_field_hashing::combine(seed, summary.malformedFrames);
    settings_field_hashing::combine(seed, summary.dataSpaceUnknownFrames);
    settings_field_hashing::combine(seed, summary.transferCode);
    settings_field_hashing::combine(seed, summary.colorimetryCode);
    return seed;
}
