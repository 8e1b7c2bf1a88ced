#include "Input/QMFrameAncillaryVPIDObservation.h"

QMCoreVPIDObservation QMFrameAncillaryVPIDObservation::toCore() const {
    QMCoreVPIDObservation core{};
    core.authorityObserved = vpidSeen ? 1 : 0;
    core.conflicted = conflicting ? 1 : 0;
    core.malformed = undecodable ? 1 : 0;
    core.dataSpaceUnknown = dataSpaceUnknown ? 1 : 0;
    if (receiptRecorded) {
        core.receipt = QMFrameSignalReceiptToCore(receipt);
    }
    return core;
}

QMFrameAncillaryVPIDObservation QMFrameAncillaryVPIDObservation::fromCore(const QMCoreVPIDObservation& core) {
    QMFrameAncillaryVPIDObservation observation;
    observation.vpidSeen = core.authorityObserved != 0;
    observation.conflicting = core.conflicted != 0;
    observation.undecodable = core.malformed != 0;
    observation.dataSpaceUnknown = core.dataSpaceUnknown != 0;
    // The rules core keeps only valid receipts, so a valid one is the recorded one.
    if (core.receipt.valid != 0) {
        observation.receipt = QMFrameSignalReceiptFromCore(core.receipt);
        observation.receiptRecorded = true;
        observation.receiptConsistent = true;
    }
    return observation;
}

bool QMFrameAncillaryVPIDObservation::isTrustworthy() const {
    const QMCoreVPIDObservation core = toCore();
    return qm_core_vpid_observation_is_trustworthy(&core);
}

bool QMDeckLinkTryDecodeFrameVPIDSignalReceipt(const QMAncPacket& packet, long width, long height,
                                               QMFrameSignalReceipt& receipt) {
    std::uint32_t word = 0;
    if (packet.data.size() == 4) {
        word = (static_cast<std::uint32_t>(packet.data[0]) << 24) |
               (static_cast<std::uint32_t>(packet.data[1]) << 16) |
               (static_cast<std::uint32_t>(packet.data[2]) << 8) | static_cast<std::uint32_t>(packet.data[3]);
    }
    const QMCoreSignalReceipt core = qm_core_decklink_vpid_receipt(
        packet.hanc, packet.did, packet.sdid, packet.dataStreamIndex != 0, packet.data.size(), word,
        static_cast<std::uint64_t>(width < 0 ? 0 : width),
        static_cast<std::uint64_t>(height < 0 ? 0 : height));
    if (core.valid == 0) {
        return false;
    }
    receipt = QMFrameSignalReceiptFromCore(core);
    return true;
}

QMFrameAncillaryVPIDObservation QMDeckLinkObserveFrameVPIDSignal(const std::vector<QMAncPacket>& packets,
                                                                 long width, long height) {
    QMCoreVPIDObservation core{};
    for (const QMAncPacket& packet : packets) {
        QMFrameSignalReceipt receipt;
        if (packet.isVPIDPacket() && packet.dataSpaceKnown) {
            QMDeckLinkTryDecodeFrameVPIDSignalReceipt(packet, width, height, receipt);
        }
        const QMCoreSignalReceipt packetReceipt = QMFrameSignalReceiptToCore(receipt);
        qm_core_decklink_vpid_observe(&core, packet.did, packet.sdid, packet.dataSpaceKnown, &packetReceipt);
    }
    return QMFrameAncillaryVPIDObservation::fromCore(core);
}
