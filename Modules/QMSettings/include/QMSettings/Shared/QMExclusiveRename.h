#pragma once
// Renames an entry only when the destination name is free: the kernel's no-replace rename, relative
// to directory descriptors. Used to publish a file that must never replace another one.
// Stateless; any thread. Blocks for the file-system call.

#include <string>

struct QMExclusiveRename {
    QMExclusiveRename() = delete;

    // Renames `from` (relative to fromFD) onto `to` (relative to toFD) only if no entry named `to`
    // exists. 0 on success; -1 with errno set on failure (EEXIST when the name is taken), and then
    // nothing changed.
    static int renameAt(int fromFD, const std::string& from, int toFD, const std::string& to);
};
