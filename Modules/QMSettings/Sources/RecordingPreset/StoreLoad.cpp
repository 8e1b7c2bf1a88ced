#include "RecordingPreset/StoreFileSystem.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStore.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace preset_store;

namespace {

constexpr std::size_t chunkBytes = 65'536;

using Error = RecordingConfigurationPresetStoreError;

// The whole file through a fixed buffer, never more than the limit.
Result<std::vector<std::uint8_t>> readBounded(int fd) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(chunkBytes);
    std::array<std::uint8_t, chunkBytes> buffer{};
    while (true) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return QMUnexpected(Error(posixFailure("read preset")));
        }
        if (count == 0) {
            return bytes;
        }
        const std::int64_t total = static_cast<std::int64_t>(bytes.size()) + count;
        if (total > RecordingConfigurationPresetStore::maximumFileBytes) {
            return QMUnexpected(Error(RecordingConfigurationPresetError::documentTooLarge(total)));
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + count);
    }
}

struct ExistingPreset {
    UniqueFD directory;
    ContainedFile file;
};

// The preset's folder, opened safely, and its file in it; presetNotFound when the folder is
// missing. A link, hard-linked file or special file under the preset name is refused, so that it is
// neither read nor removed.
Result<ExistingPreset> existingPreset(const std::filesystem::path& directoryURL, const QMUUID& id) {
    if (directoryIsMissing(directoryURL)) {
        return QMUnexpected(Error(RecordingConfigurationPresetError::presetNotFound(id)));
    }
    auto directory = openSafeDirectory(directoryURL, false);
    if (!directory) {
        return QMUnexpected(directory.error());
    }
    auto file = containedFile(directoryURL, id);
    if (!file) {
        return QMUnexpected(file.error());
    }
    if (auto checked = rejectExistingNonRegularFile(file->name, directory->get()); !checked) {
        return QMUnexpected(checked.error());
    }
    return ExistingPreset{std::move(directory.value()), std::move(file.value())};
}

} // namespace

RecordingConfigurationPresetStore::Result<RecordingConfigurationPresetDocument>
RecordingConfigurationPresetStore::load(const QMUUID& id) const {
    auto existing = existingPreset(directoryURL_, id);
    if (!existing) {
        return QMUnexpected(existing.error());
    }
    const UniqueFD& directory = existing->directory;
    const ContainedFile& file = existing->file;

    // Non-blocking, so a FIFO swapped in after the check cannot stall the open; the status test
    // below refuses it.
    UniqueFD fd(::openat(directory.get(), file.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return QMUnexpected(Error(RecordingConfigurationPresetError::presetNotFound(id)));
        }
        return QMUnexpected(Error(
            RecordingConfigurationPresetError::unsafeStorage("preset is not a no-follow regular file")));
    }
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0) {
        return QMUnexpected(Error(posixFailure("inspect preset")));
    }
    if (auto regular = validateRegularFile(before, file.name); !regular) {
        return QMUnexpected(regular.error());
    }
    if (before.st_size > maximumFileBytes) {
        return QMUnexpected(Error(RecordingConfigurationPresetError::documentTooLarge(before.st_size)));
    }
    auto bytes = readBounded(fd.get());
    if (!bytes) {
        return QMUnexpected(bytes.error());
    }
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0 || after.st_dev != before.st_dev || after.st_ino != before.st_ino ||
        after.st_size != before.st_size || static_cast<std::int64_t>(bytes->size()) != after.st_size) {
        return QMUnexpected(Error(
            RecordingConfigurationPresetError::unsafeStorage("preset changed while it was being read")));
    }

    auto document = RecordingConfigurationPresetCodec::decode(*bytes);
    if (!document) {
        return QMUnexpected(Error(document.error()));
    }
    if (document->id() != id) {
        return QMUnexpected(Error(RecordingConfigurationPresetError::invalidDocument(
            "preset identity does not match the file it was loaded from")));
    }
    return std::move(*document);
}

RecordingConfigurationPresetStore::Result<void>
RecordingConfigurationPresetStore::delete_(const QMUUID& id) const {
    auto existing = existingPreset(directoryURL_, id);
    if (!existing) {
        return QMUnexpected(existing.error());
    }
    const UniqueFD& directory = existing->directory;
    const ContainedFile& file = existing->file;
    if (::unlinkat(directory.get(), file.name.c_str(), 0) != 0) {
        if (errno == ENOENT) {
            return QMUnexpected(Error(RecordingConfigurationPresetError::presetNotFound(id)));
        }
        return QMUnexpected(Error(posixFailure("delete preset")));
    }
    if (::fsync(directory.get()) != 0) {
        return QMUnexpected(Error(posixFailure("flush preset directory after delete")));
    }
    return {};
}
