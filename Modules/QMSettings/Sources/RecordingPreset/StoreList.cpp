#include "RecordingPreset/StoreFileSystem.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStore.h>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <system_error>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unistd.h>

using namespace preset_store;

namespace {

using Error = RecordingConfigurationPresetStoreError;

struct DirectoryClose {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The entry names of the open folder. The listing reads a duplicate of the verified descriptor, so
// it sees the folder that was checked, not whatever the path names by now.
Result<std::vector<std::string>> entryNames(int directoryFD) {
    const int duplicate = ::fcntl(directoryFD, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        return QMUnexpected(Error(std::error_code(errno, std::system_category())));
    }
    std::unique_ptr<DIR, DirectoryClose> directory(::fdopendir(duplicate));
    if (!directory) {
        const int openError = errno;
        ::close(duplicate);
        return QMUnexpected(Error(std::error_code(openError, std::system_category())));
    }
    std::vector<std::string> names;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0) {
                return QMUnexpected(Error(std::error_code(errno, std::system_category())));
            }
            return names;
        }
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
}

// Natural order for names: digit runs compare by value, letter case is ignored, accents are not.
class NameOrder {
public:
    NameOrder() {
        UErrorCode status = U_ZERO_ERROR;
        // The POSIX locale's tailoring orders by code point (capitals first); the root order is the
        // natural one there.
        const std::string_view locale = uloc_getDefault();
        collator_.reset(ucol_open(locale.starts_with("en_US_POSIX") ? "" : locale.data(), &status));
        if (U_FAILURE(status)) {
            collator_.reset();
            return;
        }
        ucol_setAttribute(collator_.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(collator_.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
        if (U_FAILURE(status)) {
            collator_.reset();
        }
    }

    // Negative, zero or positive.
    int compare(const std::string& a, const std::string& b) const {
        if (collator_) {
            UErrorCode status = U_ZERO_ERROR;
            const UCollationResult result =
                ucol_strcollUTF8(collator_.get(), a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                                 static_cast<std::int32_t>(b.size()), &status);
            if (U_SUCCESS(status)) {
                return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
            }
        }
        return a.compare(b);
    }

private:
    std::unique_ptr<UCollator, CollatorClose> collator_;
};

} // namespace

RecordingConfigurationPresetStore::Result<std::vector<RecordingConfigurationPresetDocument>>
RecordingConfigurationPresetStore::list() const {
    if (directoryIsMissing(directoryURL_)) {
        return std::vector<Document>{};
    }
    Result<std::vector<std::string>> names = std::vector<std::string>{};
    {
        auto directory = openSafeDirectory(directoryURL_, false);
        if (!directory) {
            return QMUnexpected(directory.error());
        }
        names = entryNames(directory->get());
    }
    if (!names) {
        return QMUnexpected(names.error());
    }

    const std::string suffix = "." + std::string(Document::fileExtension);
    std::vector<Document> documents;
    for (const std::string& name : *names) {
        if (name.size() <= suffix.size() || !name.ends_with(suffix)) {
            continue;
        }
        const auto id = QMUUID::fromString(std::string_view(name).substr(0, name.size() - suffix.size()));
        if (!id) {
            continue;
        }
        // A preset that does not load for any reason is left out: a damaged file or one of a newer
        // schema stays on disk untouched and never hides the others.
        if (auto document = load(*id)) {
            documents.push_back(std::move(*document));
        }
    }

    const NameOrder order;
    std::stable_sort(documents.begin(), documents.end(), [&order](const Document& a, const Document& b) {
        if (const int byName = order.compare(a.name(), b.name()); byName != 0) {
            return byName < 0;
        }
        // Names that collate alike but differ (such as in letter case) keep a fixed order among
        // themselves, so the whole comparison stays a strict ordering.
        if (a.name() != b.name()) {
            return a.name() < b.name();
        }
        return a.createdAt() > b.createdAt();
    });
    return documents;
}
