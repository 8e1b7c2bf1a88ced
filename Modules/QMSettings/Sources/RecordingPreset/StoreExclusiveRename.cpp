#include <QMSettings/Shared/QMExclusiveRename.h>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

int QMExclusiveRename::renameAt(int fromFD, const std::string& from, int toFD, const std::string& to) {
    // Through the system call itself, so the build does not depend on the C library's wrapper.
    const long result = ::syscall(SYS_renameat2, fromFD, from.c_str(), toFD, to.c_str(),
                                  static_cast<unsigned>(RENAME_NOREPLACE));
    return result == 0 ? 0 : -1;
}
