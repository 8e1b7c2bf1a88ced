#include "Input/QMRecordFlagDetector.h"

QMRecordFlagDetector::TimecodeObservation QMDeckLinkTimecodeObservation(const QMTimecode& timecode) {
    return {timecode.hours, timecode.minutes, timecode.seconds, timecode.frames, timecode.valid};
}
