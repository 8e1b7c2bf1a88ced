#pragma once
// Camera metadata and record state from the ancillary packets of one captured frame. The capture
// devices call these on their callback threads; they are pure (no shared state) and may run on any
// thread. The packets stay owned by the caller and are only read during the call.

#include <QMTimecode/QMCameraAncPacket.h>
#include <QMTimecode/QMCameraMetadataSnapshot.h>
#include <span>

// The protocol and make every snapshot from ARRI ancillary metadata carries.
inline constexpr const char* kQMCameraMetadataARRIProtocol = "ARRI SDI Metadata";
inline constexpr const char* kQMCameraMetadataARRIMake = "ARRI";

// Decodes the frame's ARRI metadata set into a fresh snapshot and moves it into `snapshot`. Returns
// false, leaving `snapshot` untouched, when the packets hold no complete metadata set.
bool QMParseARRISDIMetadata(std::span<const QMCameraAncPacket> packets, QMCameraMetadataSnapshot& snapshot);

// The entry point the capture devices use; ARRI is the only metadata protocol read today.
bool QMParseCameraMetadata(std::span<const QMCameraAncPacket> packets, QMCameraMetadataSnapshot& snapshot);

// Whether the camera status packets of the frame say the camera records. The REC packet decides when
// present, else the tally packet; a frame without either says "not recording".
bool QMCameraStatusPacketsReportRecording(std::span<const QMCameraAncPacket> packets);
