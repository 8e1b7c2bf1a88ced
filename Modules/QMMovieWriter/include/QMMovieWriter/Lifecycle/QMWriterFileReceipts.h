#pragma once
// Proofs of identity of a take's files, taken when the writer created them, so that finishing the
// take acts only on the very file it wrote.
//
// QMWriterOwnedFileDeletionReceipt owns two open descriptors (the hidden attempt's folder and the
// file itself) and closes them when destroyed; it is move-only. QMWriterPublicGrowingFileReceipt is
// a plain value. Any thread; one owner at a time.

#include <cstdint>
#include <utility>

class QMWriterOwnedFileDeletionReceipt {
public:
    QMWriterOwnedFileDeletionReceipt() = default;
    // Takes ownership of both descriptors (-1 for none).
    QMWriterOwnedFileDeletionReceipt(int directoryDescriptor, int fileDescriptor, std::uint64_t device,
                                     std::uint64_t inode);
    ~QMWriterOwnedFileDeletionReceipt();
    QMWriterOwnedFileDeletionReceipt(QMWriterOwnedFileDeletionReceipt&& other) noexcept;
    QMWriterOwnedFileDeletionReceipt& operator=(QMWriterOwnedFileDeletionReceipt&& other) noexcept;
    QMWriterOwnedFileDeletionReceipt(const QMWriterOwnedFileDeletionReceipt&) = delete;
    QMWriterOwnedFileDeletionReceipt& operator=(const QMWriterOwnedFileDeletionReceipt&) = delete;

    // Both descriptors are open.
    bool valid() const { return directoryDescriptor_ >= 0 && fileDescriptor_ >= 0; }
    int directoryDescriptor() const { return directoryDescriptor_; }
    int fileDescriptor() const { return fileDescriptor_; }
    std::uint64_t device() const { return device_; }
    std::uint64_t inode() const { return inode_; }

private:
    void close();

    int directoryDescriptor_ = -1;
    int fileDescriptor_ = -1;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

struct QMWriterPublicGrowingFileReceipt {
    std::int64_t device = -1;
    std::int64_t inode = -1;

    bool empty() const { return device == -1 && inode == -1; }
    bool valid() const { return device >= 0 && inode >= 0; }

    friend bool operator==(const QMWriterPublicGrowingFileReceipt&,
                           const QMWriterPublicGrowingFileReceipt&) = default;
};
