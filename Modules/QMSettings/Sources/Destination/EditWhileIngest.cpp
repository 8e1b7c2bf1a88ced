#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Recording/ClassicRecording.h>

std::vector<EditWhileIngest> EditWhileIngest::selectableCases() {
    std::vector<EditWhileIngest> cases{none, segmented, growingMXF};
    if (ClassicRecordingCapability::isWriterAvailable) {
        cases.push_back(classic);
    }
    return cases;
}

std::string_view EditWhileIngest::localizedLabelKey() const {
    switch (value()) {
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
    switch (value()) {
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
    switch (value()) {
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
