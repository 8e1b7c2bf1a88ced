#pragma once
// What one frame's ancillary packets say about the SMPTE ST 352 video payload identifier (VPID):
// whether one was seen, whether the frame's VPIDs agree, and the colour receipt of the first one
// decoded. A decoded VPID is evidence beside the frame's own colour receipt, never a replacement.
// Pure values and functions; any thread.

#include "Input/QMAncPacket.h"

#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <RulesCore/qm_core_vpid.h>
#include <vector>

struct QMFrameAncillaryVPIDObservation {
    bool vpidSeen = false;
    // Two decoded VPID packets of the frame disagree.
    bool conflicting = false;
    // A VPID packet read through the current interface gave no receipt.
    bool undecodable = false;
    // A VPID packet came from an older driver, without its data space.
    bool dataSpaceUnknown = false;
    // The receipt of the first decoded VPID; receiptRecorded and receiptConsistent mark it stored.
    QMFrameSignalReceipt receipt;
    bool receiptRecorded = false;
    bool receiptConsistent = false;

    QMCoreVPIDObservation toCore() const;
    static QMFrameAncillaryVPIDObservation fromCore(const QMCoreVPIDObservation& core);
    // Seen, neither conflicting nor undecodable, and a receipt recorded.
    bool isTrustworthy() const;

    friend bool operator==(const QMFrameAncillaryVPIDObservation&,
                           const QMFrameAncillaryVPIDObservation&) = default;
};

// True, with the receipt filled, when the packet is a usable VPID (HANC, stream 0, four bytes,
// version 1); the receipt is left untouched otherwise.
bool QMDeckLinkTryDecodeFrameVPIDSignalReceipt(const QMAncPacket& packet, long width, long height,
                                               QMFrameSignalReceipt& receipt);

// The frame's VPID observation from its packets, in order.
QMFrameAncillaryVPIDObservation QMDeckLinkObserveFrameVPIDSignal(const std::vector<QMAncPacket>& packets,
                                                                 long width, long height);
