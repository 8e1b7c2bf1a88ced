#pragma once
// A file descriptor owned by one scope: closed when the scope ends, whatever way it ends. The
// close's own result is ignored, as nothing useful can be done about it on these paths.
// One thread at a time.

#include <unistd.h>
#include <utility>

class QMBoundedFileIODescriptor {
public:
    QMBoundedFileIODescriptor() = default;
    explicit QMBoundedFileIODescriptor(int descriptor) : descriptor_(descriptor) {}
    QMBoundedFileIODescriptor(QMBoundedFileIODescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    QMBoundedFileIODescriptor& operator=(QMBoundedFileIODescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    QMBoundedFileIODescriptor(const QMBoundedFileIODescriptor&) = delete;
    QMBoundedFileIODescriptor& operator=(const QMBoundedFileIODescriptor&) = delete;
    ~QMBoundedFileIODescriptor() { reset(); }

    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }
    void reset() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }

private:
    int descriptor_ = -1;
};
