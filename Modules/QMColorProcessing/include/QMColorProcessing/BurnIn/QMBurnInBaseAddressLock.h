#pragma once
// Scoped locking of a frame's pixel memory around CPU access, as the frame processors do it: the
// lock is taken when made and released when it ends, and `unlock` may end it early and tells
// whether that succeeded. Buffers of this platform are plain memory, so a lock on a present frame is
// always granted; the processors still go through it so that a refused lock and a failed unlock are
// answered where they happen.
// One lock belongs to the thread that made it; the frame must outlive it.

#include <QMMedia/QMPixelBuffer.h>

enum class QMPixelBufferLockMode {
    readOnly,
    readWrite,
};

class QMPixelBufferBaseAddressLock {
public:
    QMPixelBufferBaseAddressLock(const QMPixelBuffer* frame, QMPixelBufferLockMode mode);
    ~QMPixelBufferBaseAddressLock();
    QMPixelBufferBaseAddressLock(const QMPixelBufferBaseAddressLock&) = delete;
    QMPixelBufferBaseAddressLock& operator=(const QMPixelBufferBaseAddressLock&) = delete;

    bool isLocked() const { return locked_; }
    QMPixelBufferLockMode mode() const { return mode_; }
    // Releases the lock; false when it was not held (refused, or already released).
    bool unlock();

private:
    const QMPixelBuffer* frame_;
    QMPixelBufferLockMode mode_;
    bool locked_ = false;
};

// Unlocks `second`, then `first`; true only when both unlocks succeed.
bool QMUnlockPixelBuffersInReverse(QMPixelBufferBaseAddressLock& first, QMPixelBufferBaseAddressLock& second);
