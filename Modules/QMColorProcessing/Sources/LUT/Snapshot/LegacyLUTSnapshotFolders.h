#pragma once
// The snapshot store's private folders: a folder that exists must be a plain directory (not a
// symbolic link); a missing one is created, with any missing parents, with mode 0700. And the mark
// that keeps the snapshot root out of backups.
// Stateless; any thread (concurrent creation of the same folder is tolerated).

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/LUT/Snapshot/LegacyLUTSnapshotStore.h>
#include <filesystem>

namespace LegacyLUTSnapshotFolders {

QMExpected<void, LegacyLUTSnapshotError> ensurePrivateFolder(const std::filesystem::path& folder);

// Marks the folder as one that backups skip ("user.xdg.robots.backup" = "false"); failures are
// ignored because the mark only saves space.
void markExcludedFromBackup(const std::filesystem::path& folder);

} // namespace LegacyLUTSnapshotFolders
