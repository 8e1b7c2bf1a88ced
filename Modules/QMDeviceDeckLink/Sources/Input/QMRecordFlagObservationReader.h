#pragma once
// Reads one DeckLink frame's record flag evidence into an observation: the timecode in the
// timecode-run trigger mode; otherwise the camera-status packets (when the mode consults them)
// and, when they decide nothing, the four physical RP188 slots.
// A pure function of the frame; called on the DeckLink callback thread.

#include "Input/QMRecordFlagDetector.h"

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>

// The camera-status packet reader (walks at most 4096 packets; empty observation on a malformed or
// contradictory packet). Supplied by the capture device.
using QMCameraStatusPacketReader = QMCameraStatusPacketObservation (*)(IDeckLinkVideoInputFrame* frame);

QMRecordFlagDetector::FrameObservation
QMDeckLinkReadRecordFlagObservation(IDeckLinkVideoInputFrame* frame,
                                    const QMRecordFlagDetector::FrameConfiguration& configuration,
                                    QMCameraStatusPacketReader readCameraStatusPackets);
