#include "QMBoundedFileIOTemporaries.h"

#include "QMBoundedFileIODescriptor.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kUUIDLength = 36;

bool isCanonicalUpperCaseUUID(std::string_view text) {
    if (text.size() != kUUIDLength) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (index == 8 || index == 13 || index == 18 || index == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

int lockDirectory(int directory, int operation) {
    int result = 0;
    do {
        result = ::flock(directory, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Removes the temporary files of dead writers. The caller holds the exclusive lock, so no writer is
// alive here; names are gathered first so that removal does not disturb the listing.
void removeStaleTemporaries(int directory) {
    QMBoundedFileIODescriptor listing(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.isOpen()) {
        return;
    }
    DIR* stream = ::fdopendir(listing.get());
    if (stream == nullptr) {
        return;
    }
    listing.release();
    std::vector<std::string> candidates;
    while (const struct dirent* entry = ::readdir(stream)) {
        if (QMBoundedFileIOIsTemporaryName(entry->d_name)) {
            candidates.emplace_back(entry->d_name);
        }
    }
    ::closedir(stream);

    const uid_t self = ::geteuid();
    for (const std::string& name : candidates) {
        struct stat status {};
        if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == self) {
            ::unlinkat(directory, name.c_str(), 0);
        }
    }
}

} // namespace

bool QMBoundedFileIOIsTemporaryName(std::string_view name) {
    // "." + at least one character + "." + UUID + ".tmp"
    if (name.size() < 1 + 1 + 1 + kUUIDLength + kSuffix.size() || name.front() != '.' ||
        !name.ends_with(kSuffix)) {
        return false;
    }
    const std::size_t uuidStart = name.size() - kSuffix.size() - kUUIDLength;
    return name[uuidStart - 1] == '.' && isCanonicalUpperCaseUUID(name.substr(uuidStart, kUUIDLength));
}

void QMBoundedFileIOLockDirectoryForWriting(int directory) {
    if (lockDirectory(directory, LOCK_EX | LOCK_NB) == 0) {
        removeStaleTemporaries(directory);
    } else if (errno != EWOULDBLOCK) {
        return;
    }
    // Turns the exclusive lock into the shared one, or waits for a writer that is clearing away.
    lockDirectory(directory, LOCK_SH);
}
