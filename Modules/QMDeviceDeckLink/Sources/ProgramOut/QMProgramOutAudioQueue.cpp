#include <QMDeviceDeckLink/ProgramOut/QMProgramOutAudioQueue.h>
#include <algorithm>
#include <iterator>
#include <utility>

bool QMProgramOutAudioQueue::packetFitsQueueBounds(const QMProgramOutAudioPacket& packet) {
    return packet.bytes != nullptr && packet.frames <= kMaximumFrames && packet.byteCount() <= kMaximumBytes;
}

bool QMProgramOutAudioQueue::push(QMProgramOutAudioPacket packet) {
    std::deque<QMProgramOutAudioPacket> dropped; // freed after unlocking
    std::lock_guard lock(mutex_);
    if (std::exchange(discontinuityPending_, false)) {
        packet.discontinuity = true;
    }
    frames_ += packet.frames;
    bytes_ += packet.byteCount();
    // After the last packet whose sequence is not greater: callback order, equal numbers in arrival order.
    auto position = packets_.end();
    while (position != packets_.begin() && std::prev(position)->callbackSequence > packet.callbackSequence) {
        --position;
    }
    packets_.insert(position, std::move(packet));
    while (packets_.size() > 1 && (frames_ > kMaximumFrames || bytes_ > kMaximumBytes)) {
        QMProgramOutAudioPacket& oldest = packets_.front();
        frames_ -= std::min<std::uint64_t>(frames_, oldest.frames);
        bytes_ -= std::min<std::uint64_t>(bytes_, oldest.byteCount());
        dropped.push_back(std::move(oldest));
        packets_.pop_front();
    }
    if (!dropped.empty()) {
        packets_.front().discontinuity = true;
    }
    return !std::exchange(drainScheduled_, true);
}

std::deque<QMProgramOutAudioPacket> QMProgramOutAudioQueue::takeForDrain() {
    std::lock_guard lock(mutex_);
    drainScheduled_ = false;
    frames_ = 0;
    bytes_ = 0;
    return std::exchange(packets_, {});
}

std::deque<QMProgramOutAudioPacket> QMProgramOutAudioQueue::discardAll() {
    std::lock_guard lock(mutex_);
    frames_ = 0;
    bytes_ = 0;
    discontinuityPending_ = true;
    return std::exchange(packets_, {});
}

std::deque<QMProgramOutAudioPacket> QMProgramOutAudioQueue::snapshot() const {
    std::lock_guard lock(mutex_);
    return packets_;
}

std::uint64_t QMProgramOutAudioQueue::queuedFrames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::uint64_t QMProgramOutAudioQueue::queuedBytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}
