#pragma once
// An open movie file: positioned writes that finish or fail with the system error, and the
// syncs the writer needs. Private to QMCodec; owned by one writer, one thread at a time.

#include <QMBase/QMExpected.h>
#include <QMCodec/QuickTime/QMMovieFileError.h>
#include <cstdint>
#include <filesystem>
#include <span>

class QMMovieFileHandle {
public:
    QMMovieFileHandle() = default;
    ~QMMovieFileHandle() { close(); }
    QMMovieFileHandle(QMMovieFileHandle&& other) noexcept;
    QMMovieFileHandle& operator=(QMMovieFileHandle&& other) noexcept;
    QMMovieFileHandle(const QMMovieFileHandle&) = delete;
    QMMovieFileHandle& operator=(const QMMovieFileHandle&) = delete;

    // Creates a new file for reading and writing; refused when something stands at the path.
    static QMExpected<QMMovieFileHandle, QMMovieFileError> createExclusive(const std::filesystem::path& path);

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    QMExpected<void, QMMovieFileError> writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                                               const char* what) const;
    // Copies `length` bytes from the start of `source` to the start of this file.
    QMExpected<void, QMMovieFileError> copyFrom(const QMMovieFileHandle& source, std::uint64_t length) const;
    QMExpected<void, QMMovieFileError> sync(const char* what) const;
    // Whether the file still has a name in some folder.
    QMExpected<bool, QMMovieFileError> isLinked() const;
    QMExpected<void, QMMovieFileError> truncate(std::uint64_t size) const;
    void close();

private:
    explicit QMMovieFileHandle(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

// Syncs the folder that holds `path`, so that a rename in it is durable.
QMExpected<void, QMMovieFileError> QMSyncParentFolder(const std::filesystem::path& path);
