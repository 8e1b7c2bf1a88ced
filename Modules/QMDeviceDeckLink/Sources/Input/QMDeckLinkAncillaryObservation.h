#pragma once
// The capture device's record of the ancillary data its input carries, kept for the bridge's
// diagnostics: the packet types seen so far, about the last 60 frames of packets (first 16 bytes
// each) and the latest frame's VPID observation with per-outcome frame counts.
//
// One per capture device, embedded in it. The fields are guarded by ancillaryObservationMutex (the
// device's ancillary observation lock; lock order: writerMutex before it). Members ending in Locked
// expect the caller to hold it; the others take it. Written on the DeckLink callback thread, read by
// the bridge on any thread.

#include "Input/QMAncPacket.h"
#include "Input/QMFrameAncillaryVPIDObservation.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

// One entry of the recent-packet history.
struct QMAncPacketSnapshot {
    std::uint8_t did = 0;
    std::uint8_t sdid = 0;
    std::uint16_t line = 0;
    std::array<std::uint8_t, 16> bytes{};
    // How many of bytes were copied (at most 16).
    std::uint8_t byteCount = 0;
    // The packet's full data length.
    std::uint32_t dataLength = 0;
    // The device's ancillary frame index of the frame the packet came from.
    std::uint64_t frameIndex = 0;
    friend bool operator==(const QMAncPacketSnapshot&, const QMAncPacketSnapshot&) = default;
};

// The latest VPID observation, its trust verdict and the frames counted per outcome.
struct QMFrameVPIDObservationReport {
    QMFrameAncillaryVPIDObservation observation;
    bool trustworthy = false;
    std::uint64_t framesWithVPID = 0;
    std::uint64_t framesConflicting = 0;
    std::uint64_t framesUndecodable = 0;
    std::uint64_t framesDataSpaceUnknown = 0;
};

// The record-flag and camera-metadata packets of one frame, copied for the record flag and camera
// metadata readers.
struct QMCameraAncillaryPacketLists {
    std::vector<QMAncPacket> recordFlagPackets;
    std::vector<QMAncPacket> cameraMetadataPackets;
};

// Record-flag packets (DID 0x52, SDID 0x4D or 0x51) and camera-metadata packets (DID 0x44, SDID
// 0x04), in frame order.
QMCameraAncillaryPacketLists QMSelectCameraAncillaryPackets(const std::vector<QMAncPacket>& packets);

class QMDeckLinkAncillaryObservation {
public:
    // How many frames of packets the history keeps.
    static constexpr std::uint64_t historyFrames = 60;
    static constexpr std::size_t snapshotBytes = 16;

    // Notes one frame whose packets were read: advances the frame index, stores the observation,
    // counts it, records every packet's type and snapshot (logging a new type while the diagnostic
    // switch is on) and trims the history.
    void recordFrameLocked(const std::vector<QMAncPacket>& packets,
                           const QMFrameAncillaryVPIDObservation& observation);

    void setAncDiagnosticEnabled(bool enabled);

    // Read by the bridge.
    std::set<std::uint32_t> observedAncTypes() const;
    std::deque<QMAncPacketSnapshot> recentAncPackets() const;
    QMFrameVPIDObservationReport frameVPIDObservation() const;

    mutable std::mutex ancillaryObservationMutex;

private:
    std::set<std::uint32_t> observedAncTypes_;
    std::deque<QMAncPacketSnapshot> recentAncPackets_;
    std::uint64_t ancFrameIndex_ = 0;
    QMFrameAncillaryVPIDObservation latestObservation_;
    std::uint64_t framesWithVPID_ = 0;
    std::uint64_t framesConflicting_ = 0;
    std::uint64_t framesUndecodable_ = 0;
    std::uint64_t framesDataSpaceUnknown_ = 0;
    bool ancDiagnosticEnabled_ = false;
};
