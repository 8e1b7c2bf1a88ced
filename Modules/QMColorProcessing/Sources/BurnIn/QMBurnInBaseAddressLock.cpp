#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>

QMPixelBufferBaseAddressLock::QMPixelBufferBaseAddressLock(const QMPixelBuffer* frame,
                                                           QMPixelBufferLockMode mode)
    : frame_(frame), mode_(mode), locked_(frame != nullptr) {}

QMPixelBufferBaseAddressLock::~QMPixelBufferBaseAddressLock() {
    if (locked_) {
        unlock();
    }
}

bool QMPixelBufferBaseAddressLock::unlock() {
    if (!locked_ || frame_ == nullptr) {
        return false;
    }
    locked_ = false;
    return true;
}

bool QMUnlockPixelBuffersInReverse(QMPixelBufferBaseAddressLock& first,
                                   QMPixelBufferBaseAddressLock& second) {
    const bool secondUnlocked = second.unlock();
    const bool firstUnlocked = first.unlock();
    return secondUnlocked && firstUnlocked;
}
