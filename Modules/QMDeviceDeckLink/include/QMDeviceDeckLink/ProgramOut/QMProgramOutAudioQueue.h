#pragma once
// The program-out audio a capture device has queued for its output: packets in ascending callback
// sequence order, bounded to half a second of 48 kHz audio or 2 MiB (the oldest go first, but the
// newest packet always stays), with the discontinuity mark the next packet carries after a cut, and
// the flag that keeps at most one drain scheduled.
//
// Ownership: a plain member of the capture device. Threads: every member takes the queue's own lock
// (a leaf: never held together with the device's state mutex); any thread.

#include <QMDeviceDeckLink/ProgramOut/QMProgramOutAudioPacket.h>
#include <cstdint>
#include <deque>
#include <mutex>

class QMProgramOutAudioQueue {
public:
    static constexpr std::uint64_t kMaximumFrames = 24000;
    static constexpr std::uint64_t kMaximumBytes = 2097152;

    // Bytes present, at most kMaximumFrames frames and at most kMaximumBytes bytes.
    static bool packetFitsQueueBounds(const QMProgramOutAudioPacket& packet);

    // Queues the packet in callback order; true when the caller must schedule a drain (none was).
    bool push(QMProgramOutAudioPacket packet);
    // The drain's take: every queued packet, totals zeroed, the drain no longer scheduled.
    std::deque<QMProgramOutAudioPacket> takeForDrain();
    // Empties the queue and marks the next packet discontinuous. The packets are freed by the caller's
    // destruction of the answer, outside the lock.
    std::deque<QMProgramOutAudioPacket> discardAll();

    std::deque<QMProgramOutAudioPacket> snapshot() const;
    std::uint64_t queuedFrames() const;
    std::uint64_t queuedBytes() const;

private:
    mutable std::mutex mutex_;
    std::deque<QMProgramOutAudioPacket> packets_;
    std::uint64_t frames_ = 0;
    std::uint64_t bytes_ = 0;
    bool discontinuityPending_ = false;
    bool drainScheduled_ = false;
};
