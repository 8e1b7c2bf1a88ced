#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Recording/ClassicRecording.h>

std::optional<EditWhileIngest> EditWhileIngest::fromRawValue(std::string_view rawValue) {
    for (EditWhileIngest mode : allCases()) {
        if (mode.rawValue() == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}

std::vector<EditWhileIngest> EditWhileIngest::selectableCases() {
    std::vector<EditWhileIngest> cases{none, segmented, growingMXF};
    if (ClassicRecordingCapability::isWriterAvailable) {
        cases.push_back(classic);
    }
    return cases;
}

std::string_view EditWhileIngest::rawValue() const {
    switch (value_) {
    case none:
        return "None";
    case growingProxy:
        return "GrowingProxyV1";
    case segmented:
        return "SegmentedMasterV1";
    case growingMXF:
        return "GrowingMXFOP1aV1";
    case legacySegmented:
        return "Segmented";
    case classic:
        return "ClassicMasterV1";
    case legacyClassic:
        return "Classic";
    }
    return "None";
}

std::string_view EditWhileIngest::localizedLabelKey() const {
    switch (value_) {
    case segmented:
        return "dest.ewi.mode.segmented";
    case growingMXF:
        return "dest.ewi.mode.mxf";
    case classic:
        return "dest.ewi.mode.classic";
    case none:
    case growingProxy:
    case legacySegmented:
    case legacyClassic:
        return "dest.ewi.mode.none";
    }
    return "dest.ewi.mode.none";
}

std::string_view EditWhileIngest::descriptionKey() const {
    switch (value_) {
    case segmented:
        return "dest.ewi.desc.segmented";
    case growingMXF:
        return "dest.ewi.desc.mxf";
    case classic:
        return "dest.ewi.desc.classic";
    case none:
    case growingProxy:
    case legacySegmented:
    case legacyClassic:
        return "dest.ewi.desc.none";
    }
    return "dest.ewi.desc.none";
}

EditWhileIngest EditWhileIngest::normalizedForRecording() const {
    switch (value_) {
    case segmented:
    case growingMXF:
        return *this;
    case classic:
        return ClassicRecordingCapability::isWriterAvailable ? *this : EditWhileIngest(none);
    case none:
    case growingProxy:
    case legacySegmented:
    case legacyClassic:
        return none;
    }
    return none;
}

bool EditWhileIngest::requiresStablePublicFile() const {
    const EditWhileIngest recorded = normalizedForRecording();
    return recorded == segmented || recorded == growingMXF;
}
