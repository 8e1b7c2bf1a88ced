#pragma once
// Who a `.cube` file is, as the file system reports it without following symbolic links: device,
// inode, size, links, owner, modification and change times. The preview LUT cache compares it
// before and after every read to notice a file that was replaced, rewritten, touched or re-linked.
// It is the bounded file reader's own identity record. A plain value; any thread.

#include <QMFoundation/QMBoundedFileIO.h>

using PreviewLUTFileIdentity = QMBoundedFileIOIdentity;
