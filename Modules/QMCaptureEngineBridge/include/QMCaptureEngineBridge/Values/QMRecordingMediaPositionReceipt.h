#pragma once
// The answer to one mark-in or mark-out request: where the marked frame landed in each destination
// file of the take, bound to the device instance and the writer ownership it was asked under.
//
// Ownership: values. Threads: any.

#include <QMCaptureEngineBridge/Instances/QMVideoBackend.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <string>
#include <vector>

// The device instance a media position request is bound to.
struct QMRecordingMediaOwnerIdentity {
    std::int64_t deviceID = 0;
    QMVideoBackend backend = QMVideoBackend::deckLink;
    std::string deviceUID;
    std::uint64_t instanceGeneration = 0;
};

// One destination file of a mark.
struct QMRecordingMediaDestinationPosition {
    std::uint64_t writerOrdinal = 0; // place among the take's writers
    std::string acceptedPath;
    std::string expectedPath;
    std::uint64_t writerOwnershipGeneration = 0;
    bool required = false;
    std::int64_t status = 0;
    QMMediaTime presentationStart;
    QMMediaTime sourceFrameDuration;
    QMMediaTime provisionalExclusiveEnd;
};

struct QMRecordingMediaPositionReceipt {
    std::uint64_t actionID = 0;
    std::int64_t kind = 0;
    std::int64_t status = 0;
    QMRecordingMediaOwnerIdentity owner;
    std::uint64_t writerOwnershipGeneration = 0;
    std::uint64_t takeGeneration = 0;
    std::uint64_t captureGeneration = 0;
    std::uint64_t targetVideoSequence = 0;
    std::vector<QMRecordingMediaDestinationPosition> destinations; // in writer order
};
