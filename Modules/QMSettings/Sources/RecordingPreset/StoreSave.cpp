#include "RecordingPreset/StoreFileSystem.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStore.h>
#include <QMSettings/Shared/QMExclusiveRename.h>
#include <cerrno>
#include <fcntl.h>
#include <span>
#include <unistd.h>

using namespace preset_store;

namespace {

// Removes the temporary file on every way out unless it was published.
class TemporaryPreset {
public:
    TemporaryPreset(int directoryFD, std::string name) : directoryFD_(directoryFD), name_(std::move(name)) {}
    TemporaryPreset(const TemporaryPreset&) = delete;
    TemporaryPreset& operator=(const TemporaryPreset&) = delete;
    ~TemporaryPreset() {
        fd_.reset();
        if (present_) {
            ::unlinkat(directoryFD_, name_.c_str(), 0);
        }
    }

    bool create() {
        fd_ = UniqueFD(::openat(directoryFD_, name_.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        present_ = fd_.valid();
        return present_;
    }
    int fd() const { return fd_.get(); }
    const std::string& name() const { return name_; }
    void published() { present_ = false; }

private:
    int directoryFD_;
    std::string name_;
    UniqueFD fd_;
    bool present_ = false;
};

} // namespace

std::string RecordingConfigurationPresetStore::fileName(const QMUUID& id) {
    return recording_preset_text::canonicalUUIDText(id) + "." +
           std::string(RecordingConfigurationPresetDocument::fileExtension);
}

RecordingConfigurationPresetStore::Result<std::filesystem::path>
RecordingConfigurationPresetStore::save(const Document& document) const {
    return save(document, true);
}

RecordingConfigurationPresetStore::Result<std::filesystem::path>
RecordingConfigurationPresetStore::saveNew(const Document& document) const {
    return save(document, false);
}

RecordingConfigurationPresetStore::Result<std::filesystem::path>
RecordingConfigurationPresetStore::save(const Document& document, bool replaceExisting) const {
    // Nothing on disk is touched before the document is known to encode.
    auto encoded = RecordingConfigurationPresetCodec::encode(document);
    if (!encoded) {
        return QMUnexpected(Error(encoded.error()));
    }
    auto directory = openSafeDirectory(directoryURL_, true);
    if (!directory) {
        return QMUnexpected(directory.error());
    }
    const int directoryFD = directory->get();
    auto file = containedFile(directoryURL_, document.id());
    if (!file) {
        return QMUnexpected(file.error());
    }
    // An existing link, hard-linked file or special file under the name is never replaced.
    if (auto checked = rejectExistingNonRegularFile(file->name, directoryFD); !checked) {
        return QMUnexpected(checked.error());
    }

    TemporaryPreset temporary(directoryFD, "." + QMUUID::random().uuidString() + ".tmp");
    if (!temporary.create()) {
        return QMUnexpected(Error(posixFailure("create atomic temporary preset")));
    }
    if (!writeAll(*encoded, temporary.fd())) {
        return QMUnexpected(Error(posixFailure("write preset")));
    }
    if (::fsync(temporary.fd()) != 0) {
        return QMUnexpected(Error(posixFailure("flush atomic temporary preset")));
    }
    const int renamed =
        replaceExisting ? ::renameat(directoryFD, temporary.name().c_str(), directoryFD, file->name.c_str())
                        : QMExclusiveRename::renameAt(directoryFD, temporary.name(), directoryFD, file->name);
    if (renamed != 0) {
        return QMUnexpected(Error(posixFailure("publish atomic preset")));
    }
    temporary.published();
    if (::fsync(directoryFD) != 0) {
        // The new file is already in place; the caller still learns that it may not be durable.
        return QMUnexpected(Error(posixFailure("flush preset directory")));
    }
    return file->url;
}
