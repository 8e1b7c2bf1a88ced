#include <QMMovieWriter/Lifecycle/QMWriterFileReceipts.h>
#include <unistd.h>

QMWriterOwnedFileDeletionReceipt::QMWriterOwnedFileDeletionReceipt(int directoryDescriptor,
                                                                   int fileDescriptor, std::uint64_t device,
                                                                   std::uint64_t inode)
    : directoryDescriptor_(directoryDescriptor), fileDescriptor_(fileDescriptor), device_(device),
      inode_(inode) {}

QMWriterOwnedFileDeletionReceipt::~QMWriterOwnedFileDeletionReceipt() {
    close();
}

QMWriterOwnedFileDeletionReceipt::QMWriterOwnedFileDeletionReceipt(
    QMWriterOwnedFileDeletionReceipt&& other) noexcept
    : directoryDescriptor_(std::exchange(other.directoryDescriptor_, -1)),
      fileDescriptor_(std::exchange(other.fileDescriptor_, -1)), device_(std::exchange(other.device_, 0)),
      inode_(std::exchange(other.inode_, 0)) {}

QMWriterOwnedFileDeletionReceipt&
QMWriterOwnedFileDeletionReceipt::operator=(QMWriterOwnedFileDeletionReceipt&& other) noexcept {
    if (this != &other) {
        close();
        directoryDescriptor_ = std::exchange(other.directoryDescriptor_, -1);
        fileDescriptor_ = std::exchange(other.fileDescriptor_, -1);
        device_ = std::exchange(other.device_, 0);
        inode_ = std::exchange(other.inode_, 0);
    }
    return *this;
}

void QMWriterOwnedFileDeletionReceipt::close() {
    if (fileDescriptor_ >= 0) {
        ::close(fileDescriptor_);
        fileDescriptor_ = -1;
    }
    if (directoryDescriptor_ >= 0) {
        ::close(directoryDescriptor_);
        directoryDescriptor_ = -1;
    }
}
