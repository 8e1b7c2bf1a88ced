#pragma once
// The folder and file steps the preset store shares among its operations. Every step that works on
// a file takes the folder's descriptor and a plain file name relative to it; nothing here follows a
// symbolic link. Internal to the module; any thread, no shared state.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace preset_store {

// Owns one open descriptor and closes it on every way out.
class UniqueFD {
public:
    UniqueFD() = default;
    explicit UniqueFD(int fd) : fd_(fd) {}
    UniqueFD(UniqueFD&& other) noexcept : fd_(other.release()) {}
    UniqueFD& operator=(UniqueFD&& other) noexcept;
    UniqueFD(const UniqueFD&) = delete;
    UniqueFD& operator=(const UniqueFD&) = delete;
    ~UniqueFD() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

private:
    int fd_ = -1;
};

template <class T> using Result = QMExpected<T, RecordingConfigurationPresetStoreError>;

// storageFailure "<operation>: <system text of the current errno>".
RecordingConfigurationPresetError posixFailure(std::string_view operation);
RecordingConfigurationPresetError posixFailure(std::string_view operation, int errnoValue);

// True only when inspecting the folder path without following a final link fails with ENOENT.
bool directoryIsMissing(const std::filesystem::path& directory);

// The folder, opened read-only without following a link, checked to be the directory that was
// inspected and made private (0700). Creates it (with missing parents) when asked and absent.
Result<UniqueFD> openSafeDirectory(const std::filesystem::path& directory, bool createIfMissing);

struct ContainedFile {
    std::string name;
    std::filesystem::path url;
};
// The preset's file name and its path inside the folder (with the folder's links resolved).
Result<ContainedFile> containedFile(const std::filesystem::path& directory, const QMUUID& id);

// A regular file with exactly one link, else unsafeStorage "<label> is a symbolic link, hard
// link, or special file".
Result<void> validateRegularFile(const struct stat& status, std::string_view label);

// Absent is fine; an existing entry under the name must pass validateRegularFile.
Result<void> rejectExistingNonRegularFile(std::string_view name, int directoryFD);

// Every byte, from the current offset on, retrying writes a signal interrupted. False (with errno
// set) when a write fails otherwise or writes nothing.
bool writeAll(std::span<const std::uint8_t> bytes, int fd);

} // namespace preset_store
