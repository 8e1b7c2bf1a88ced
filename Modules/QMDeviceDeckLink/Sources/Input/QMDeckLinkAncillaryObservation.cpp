#include "Input/QMDeckLinkAncillaryObservation.h"

#include <algorithm>
#include <cstdio>

QMCameraAncillaryPacketLists QMSelectCameraAncillaryPackets(const std::vector<QMAncPacket>& packets) {
    QMCameraAncillaryPacketLists lists;
    for (const QMAncPacket& packet : packets) {
        if (packet.isRecordFlagPacket()) {
            lists.recordFlagPackets.push_back(packet);
        } else if (packet.did == 0x44 && packet.sdid == 0x04) {
            lists.cameraMetadataPackets.push_back(packet);
        }
    }
    return lists;
}

void QMDeckLinkAncillaryObservation::recordFrameLocked(const std::vector<QMAncPacket>& packets,
                                                       const QMFrameAncillaryVPIDObservation& observation) {
    ++ancFrameIndex_;
    latestObservation_ = observation;
    framesWithVPID_ += observation.vpidSeen ? 1 : 0;
    framesConflicting_ += observation.conflicting ? 1 : 0;
    framesUndecodable_ += observation.undecodable ? 1 : 0;
    framesDataSpaceUnknown_ += observation.dataSpaceUnknown ? 1 : 0;
    for (const QMAncPacket& packet : packets) {
        const std::uint32_t type = static_cast<std::uint32_t>(packet.did) * 256 + packet.sdid;
        const bool isNew = observedAncTypes_.insert(type).second;
        QMAncPacketSnapshot snapshot;
        snapshot.did = packet.did;
        snapshot.sdid = packet.sdid;
        snapshot.line = packet.line;
        snapshot.byteCount = static_cast<std::uint8_t>(std::min(packet.data.size(), snapshotBytes));
        std::copy_n(packet.data.begin(), snapshot.byteCount, snapshot.bytes.begin());
        snapshot.dataLength = static_cast<std::uint32_t>(packet.data.size());
        snapshot.frameIndex = ancFrameIndex_;
        recentAncPackets_.push_back(snapshot);
        if (isNew && ancDiagnosticEnabled_) {
            std::fprintf(stderr, "[ANC] %lld: new type — %s\n", static_cast<long long>(ancFrameIndex_),
                         QMSummarizeAncPacket(packet).c_str());
        }
    }
    while (!recentAncPackets_.empty() &&
           recentAncPackets_.front().frameIndex + historyFrames < ancFrameIndex_) {
        recentAncPackets_.pop_front();
    }
}

void QMDeckLinkAncillaryObservation::setAncDiagnosticEnabled(bool enabled) {
    std::lock_guard lock(ancillaryObservationMutex);
    ancDiagnosticEnabled_ = enabled;
}

std::set<std::uint32_t> QMDeckLinkAncillaryObservation::observedAncTypes() const {
    std::lock_guard lock(ancillaryObservationMutex);
    return observedAncTypes_;
}

std::deque<QMAncPacketSnapshot> QMDeckLinkAncillaryObservation::recentAncPackets() const {
    std::lock_guard lock(ancillaryObservationMutex);
    return recentAncPackets_;
}

QMFrameVPIDObservationReport QMDeckLinkAncillaryObservation::frameVPIDObservation() const {
    std::lock_guard lock(ancillaryObservationMutex);
    return {latestObservation_, latestObservation_.isTrustworthy(),
            framesWithVPID_,    framesConflicting_,
            framesUndecodable_, framesDataSpaceUnknown_};
}
