#include "LUT/Snapshot/LegacyLUTSnapshotText.h"

#include <QMColorProcessing/LUT/Snapshot/LegacyLUTSnapshotStore.h>
#include <QMFoundation/QMBoundedFileIO.h>

namespace {

LegacyLUTSnapshotError ioError(std::string message) {
    return LUTError::ioError(std::move(message));
}

} // namespace

LegacyLUTSnapshotStore::Result<std::vector<std::uint8_t>>
LegacyLUTSnapshotStore::readStableRegularFile(const std::filesystem::path& url, bool requireSingleLink,
                                              const CancellationCheck& isCancelled) {
    QMBoundedFileIO::CancellationCheck<LUTSnapshotCancelled> check;
    if (isCancelled) {
        check = [&isCancelled]() -> QMExpected<void, LUTSnapshotCancelled> {
            if (isCancelled()) {
                return QMUnexpected(LUTSnapshotCancelled{});
            }
            return {};
        };
    }
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = requireSingleLink;
    auto read =
        QMBoundedFileIO::readRegularFile<LUTSnapshotCancelled>(url, maximumSourceBytes, options, check);
    if (!read) {
        if (std::holds_alternative<LUTSnapshotCancelled>(read.error())) {
            return QMUnexpected(LegacyLUTSnapshotError(LUTSnapshotCancelled{}));
        }
        return QMUnexpected(LegacyLUTSnapshotError(
            LegacyLUTSnapshotText::fromBoundedFileError(std::get<QMBoundedFileIOError>(read.error()))));
    }
    if (read.value().empty()) {
        return QMUnexpected(ioError(LegacyLUTSnapshotText::text(LegacyLUTSnapshotText::regularFileLimit)));
    }
    return std::move(read).value();
}
