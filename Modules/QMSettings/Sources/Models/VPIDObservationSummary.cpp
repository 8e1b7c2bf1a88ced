#include "Models/RecordFlagHashing.h"

#include <QMSettings/VPIDObservationSummary.h>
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
    record_flag_hashing::combine(seed, summary.authorityObserved);
    record_flag_hashing::combine(seed, summary.conflicted);
    record_flag_hashing::combine(seed, summary.malformed);
    record_flag_hashing::combine(seed, summary.dataSpaceUnknown);
    record_flag_hashing::combine(seed, summary.linkAxisProven);
    record_flag_hashing::combine(seed, summary.trustworthy);
    record_flag_hashing::combine(seed, summary.colorAuthorityQualified);
    record_flag_hashing::combine(seed, summary.observedFrames);
    record_flag_hashing::combine(seed, summary.conflictedFrames);
    record_flag_hashing::combine(seed, summary.malformedFrames);
    record_flag_hashing::combine(seed, summary.dataSpaceUnknownFrames);
    record_flag_hashing::combine(seed, summary.transferCode);
    record_flag_hashing::combine(seed, summary.colorimetryCode);
    return seed;
}
