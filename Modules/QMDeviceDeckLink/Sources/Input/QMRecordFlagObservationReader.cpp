#include "Input/QMRecordFlagObservationReader.h"

#include "Input/QMTimecodeReader.h"

QMRecordFlagDetector::FrameObservation
QMDeckLinkReadRecordFlagObservation(IDeckLinkVideoInputFrame* frame,
                                    const QMRecordFlagDetector::FrameConfiguration& configuration,
                                    QMCameraStatusPacketReader readCameraStatusPackets) {
    using TriggerMode = QMRecordFlagDetector::TriggerMode;
    QMRecordFlagDetector::FrameObservation observation;
    observation.configuration = configuration;
    if (configuration.recordFlagEnabled == 0 || frame == nullptr) {
        return observation;
    }
    observation.frameSeen = 1;
    observation.inputSourcePresent = (frame->GetFlags() & bmdFrameHasNoInputSource) == 0 ? 1 : 0;
    if (observation.inputSourcePresent == 0) {
        return observation;
    }
    if (configuration.triggerMode == static_cast<std::int32_t>(TriggerMode::timecodeRun)) {
        observation.timecode =
            QMDeckLinkTimecodeObservation(QMTimecodeReader::readTimecode(frame, QMTimecode::formatRP188Any));
        return observation;
    }
    if (configuration.triggerMode == static_cast<std::int32_t>(TriggerMode::hudRecordJudgement)) {
        return observation;
    }
    const std::int32_t mode = configuration.recordFlagMode;
    if (QMRecordFlagDetector::recordFlagModeConsultsCameraStatusPacket(mode) &&
        QMRecordFlagDetector::shouldReadCameraStatusHANC(configuration) &&
        readCameraStatusPackets != nullptr) {
        observation.cameraStatus = readCameraStatusPackets(frame);
        if (observation.cameraStatus.readComplete != 0 && observation.cameraStatus.anyPresent()) {
            return observation;
        }
    }
    if (QMRecordFlagDetector::recordFlagModeTreatsAbsentPacketAsStop(mode)) {
        return observation;
    }
    const auto slots = QMTimecodeReader::readPhysicalRP188Slots(frame);
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const QMPhysicalRP188Slot& slot = slots[index];
        auto& observed = observation.slots[index];
        observed.present = slot.present ? 1 : 0;
        observed.recordingTriggered = (slot.flags & bmdTimecodeRecordingTriggered) != 0 ? 1 : 0;
        observed.userBitsRead = slot.userBitsRead ? 1 : 0;
        observed.userBits = slot.userBits;
        observed.flags = slot.flags;
        if (mode == QMRecordFlagDetector::recordFlagModeDiagnostic && slot.present && slot.userBitsRead) {
            observation.slotLabels[index] = {std::string(QMTimecodeReader::physicalRP188FormatName(index)),
                                             QMTimecodeReader::readTimecode(frame, slot.format).toString()};
        }
    }
    return observation;
}
