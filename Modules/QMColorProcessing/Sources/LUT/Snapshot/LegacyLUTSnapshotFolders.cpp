#include "LUT/Snapshot/LegacyLUTSnapshotFolders.h"

#include "LUT/Snapshot/LegacyLUTSnapshotText.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace LegacyLUTSnapshotFolders {
namespace {

LegacyLUTSnapshotError unsafeDirectory() {
    return LUTError::ioError(LegacyLUTSnapshotText::text(LegacyLUTSnapshotText::unsafeDirectory));
}

LegacyLUTSnapshotError systemError(int number) {
    return std::error_code(number, std::generic_category());
}

} // namespace

QMExpected<void, LegacyLUTSnapshotError> ensurePrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            return QMUnexpected(unsafeDirectory());
        }
        return {};
    }
    if (errno != ENOENT) {
        return QMUnexpected(systemError(errno));
    }
    // Create the missing folders from the outermost one inwards.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path current = folder; !current.empty(); current = current.parent_path()) {
        if (::lstat(current.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) {
                // A parent that is a file (or a link to one) cannot hold the folder.
                struct stat followed {};
                if (::stat(current.c_str(), &followed) != 0 || !S_ISDIR(followed.st_mode)) {
                    return QMUnexpected(systemError(ENOTDIR));
                }
            }
            break;
        }
        if (errno != ENOENT) {
            return QMUnexpected(systemError(errno));
        }
        missing.push_back(current);
        if (current == current.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno != EEXIST) {
                return QMUnexpected(systemError(errno));
            }
            continue;
        }
        // The creation mask may have taken bits away; the folder is private either way.
        ::chmod(it->c_str(), 0700);
    }
    // Another process may have made it meanwhile: it must still be a plain directory.
    if (::lstat(folder.c_str(), &status) != 0) {
        return QMUnexpected(systemError(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return QMUnexpected(unsafeDirectory());
    }
    return {};
}

void markExcludedFromBackup(const std::filesystem::path& folder) {
    constexpr char value[] = "false";
    static_cast<void>(::setxattr(folder.c_str(), "user.xdg.robots.backup", value, sizeof(value) - 1, 0));
}

} // namespace LegacyLUTSnapshotFolders
