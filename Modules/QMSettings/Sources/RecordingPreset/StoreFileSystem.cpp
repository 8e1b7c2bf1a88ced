#include "RecordingPreset/StoreFileSystem.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStore.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace preset_store {
namespace {

// The folder's own path with trailing "/" and "/." removed: with either, the system resolves a
// final symbolic link before lstat or an O_NOFOLLOW open could see it.
std::string folderPath(const std::filesystem::path& directory) {
    std::string text = directory.string();
    while (text.size() > 1) {
        if (text.ends_with('/')) {
            text.pop_back();
        } else if (text.size() > 2 && text.ends_with("/.")) {
            text.resize(text.size() - 2);
        } else {
            break;
        }
    }
    return text;
}

} // namespace

UniqueFD& UniqueFD::operator=(UniqueFD&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

void UniqueFD::reset() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RecordingConfigurationPresetError posixFailure(std::string_view operation, int errnoValue) {
    return RecordingConfigurationPresetError::storageFailure(std::string(operation) + ": " +
                                                             std::strerror(errnoValue));
}

RecordingConfigurationPresetError posixFailure(std::string_view operation) {
    return posixFailure(operation, errno);
}

bool directoryIsMissing(const std::filesystem::path& directory) {
    struct stat status {};
    if (::lstat(folderPath(directory).c_str(), &status) == 0) {
        return false;
    }
    return errno == ENOENT;
}

Result<UniqueFD> openSafeDirectory(const std::filesystem::path& directoryURL, bool createIfMissing) {
    const std::string directory = folderPath(directoryURL);
    struct stat inspected {};
    if (::lstat(directory.c_str(), &inspected) != 0) {
        const int inspectError = errno;
        if (inspectError == ENOENT && createIfMissing) {
            std::error_code created;
            std::filesystem::create_directories(std::filesystem::path(directory), created);
            if (created) {
                return QMUnexpected(RecordingConfigurationPresetStoreError(created));
            }
            if (::lstat(directory.c_str(), &inspected) != 0) {
                return QMUnexpected(RecordingConfigurationPresetStoreError(
                    posixFailure("inspect newly-created preset directory")));
            }
        } else if (inspectError == ENOENT) {
            return QMUnexpected(RecordingConfigurationPresetStoreError(
                RecordingConfigurationPresetError::storageFailure("preset directory does not exist")));
        } else {
            return QMUnexpected(RecordingConfigurationPresetStoreError(
                posixFailure("inspect preset directory", inspectError)));
        }
    }
    if (!S_ISDIR(inspected.st_mode)) {
        return QMUnexpected(
            RecordingConfigurationPresetStoreError(RecordingConfigurationPresetError::unsafeStorage(
                "preset directory is a symbolic link or special file")));
    }

    // Excluding the folder from backups has no counterpart on this platform; nothing to mark.

    UniqueFD fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        return QMUnexpected(
            RecordingConfigurationPresetStoreError(RecordingConfigurationPresetError::unsafeStorage(
                "preset directory cannot be opened without following links")));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISDIR(opened.st_mode) || opened.st_dev != inspected.st_dev ||
        opened.st_ino != inspected.st_ino) {
        return QMUnexpected(
            RecordingConfigurationPresetStoreError(RecordingConfigurationPresetError::unsafeStorage(
                "preset directory changed while it was being opened")));
    }
    // Made private through the verified descriptor rather than the path, so a folder swapped for
    // a link after the inspection cannot redirect the change of mode.
    if (::fchmod(fd.get(), 0700) != 0) {
        return QMUnexpected(
            RecordingConfigurationPresetStoreError(posixFailure("set private preset-directory permissions")));
    }
    return fd;
}

Result<ContainedFile> containedFile(const std::filesystem::path& directory, const QMUUID& id) {
    const auto escaped = [] {
        return QMUnexpected(RecordingConfigurationPresetStoreError(
            RecordingConfigurationPresetError::unsafeStorage("preset filename escaped its UUID directory")));
    };
    ContainedFile file;
    file.name = RecordingConfigurationPresetStore::fileName(id);
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(directory, error);
    if (error) {
        return escaped();
    }
    base = base.lexically_normal();
    if (base.has_filename() == false && base.has_parent_path() && base != base.root_path()) {
        // A trailing separator leaves an empty last component; drop it so the parent test compares
        // the folder itself.
        base = base.parent_path();
    }
    file.url = (base / file.name).lexically_normal();
    if (file.name.find('/') != std::string::npos || file.url.parent_path() != base ||
        file.url.filename() != file.name) {
        return escaped();
    }
    return file;
}

Result<void> validateRegularFile(const struct stat& status, std::string_view label) {
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1) {
        return QMUnexpected(
            RecordingConfigurationPresetStoreError(RecordingConfigurationPresetError::unsafeStorage(
                std::string(label) + " is a symbolic link, hard link, or special file")));
    }
    return {};
}

Result<void> rejectExistingNonRegularFile(std::string_view name, int directoryFD) {
    const std::string terminated(name);
    struct stat status {};
    if (::fstatat(directoryFD, terminated.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return QMUnexpected(RecordingConfigurationPresetStoreError(posixFailure("inspect preset file")));
    }
    return validateRegularFile(status, name);
}

bool writeAll(std::span<const std::uint8_t> bytes, int fd) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + offset, bytes.size() - offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        offset += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace preset_store
