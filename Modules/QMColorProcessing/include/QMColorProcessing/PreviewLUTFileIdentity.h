#pragma once
// Who a `.cube` file is, as the file system reports it without following symbolic links: device,
// inode, size, links, owner, modification and change times. The preview LUT cache compares it
// before and after every read to notice a file that was replaced, rewritten, touched or re-linked.
// A plain value; any thread.

#include <QMFoundation/QMBoundedFileIO.h>
#include <cstdint>

struct PreviewLUTFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t byteCount = 0;
    std::uint64_t linkCount = 0;
    std::uint32_t ownerUID = 0;
    std::int64_t modificationSeconds = 0;
    std::int64_t modificationNanoseconds = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;

    static PreviewLUTFileIdentity from(const QMBoundedFileIO::Identity& identity) {
        return {identity.device,
                identity.inode,
                identity.byteCount,
                identity.linkCount,
                identity.ownerUID,
                identity.modificationSeconds,
                identity.modificationNanoseconds,
                identity.changeSeconds,
                identity.changeNanoseconds};
    }

    friend bool operator==(const PreviewLUTFileIdentity&, const PreviewLUTFileIdentity&) = default;
};
