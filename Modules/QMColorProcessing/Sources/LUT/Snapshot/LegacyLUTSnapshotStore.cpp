#include "Digest/SHA256Hex.h"
#include "LUT/LUTTextEncoding.h"
#include "LUT/Snapshot/LegacyLUTSnapshotFolders.h"
#include "LUT/Snapshot/LegacyLUTSnapshotText.h"

#include <QMBase/QMNoDestructor.h>
#include <QMColorProcessing/LUT/LUT3D.h>
#include <QMColorProcessing/LUT/Snapshot/LegacyLUTSnapshotStore.h>
#include <QMDispatch/QMTask.h>
#include <QMFoundation/MirelvastSingleInstanceLock.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundationKit/QMHexDigit.h>
#include <QMThreadKit/QMAssert.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kSnapshotFileName = "Look.cube";

LegacyLUTSnapshotError ioError(std::string_view key) {
    return LUTError::ioError(LegacyLUTSnapshotText::text(key));
}

// The local path of a "file://" URL (empty or "localhost" host, percent-escapes decoded) or of an
// absolute path; none for any other URL or text.
std::optional<std::filesystem::path> localPath(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    std::string_view encoded;
    if (url.size() >= scheme.size() && url.substr(0, scheme.size()) == scheme) {
        encoded = url.substr(scheme.size());
        constexpr std::string_view localhost = "localhost";
        if (encoded.substr(0, localhost.size()) == localhost) {
            encoded.remove_prefix(localhost.size());
        }
    } else if (!url.empty() && url.front() == '/') {
        return std::filesystem::path(url);
    } else {
        return std::nullopt;
    }
    if (encoded.empty() || encoded.front() != '/') {
        return std::nullopt;
    }
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path.push_back(encoded[i]);
            continue;
        }
        if (i + 2 >= encoded.size() || QMHexDigitValue(encoded[i + 1]) < 0 ||
            QMHexDigitValue(encoded[i + 2]) < 0) {
            return std::nullopt;
        }
        const char decoded =
            static_cast<char>(QMHexDigitValue(encoded[i + 1]) * 16 + QMHexDigitValue(encoded[i + 2]));
        if (decoded == '\0') {
            return std::nullopt;
        }
        path.push_back(decoded);
        i += 2;
    }
    return std::filesystem::path(path);
}

// The caller's check, or else the cancellation of the task the caller runs in.
LegacyLUTSnapshotStore::CancellationCheck
effectiveCheck(const LegacyLUTSnapshotStore::CancellationCheck& given) {
    if (given) {
        return given;
    }
    if (auto task = QMTask::current()) {
        return [token = task->cancellationToken()] { return token.isCancelled(); };
    }
    return {};
}

bool cancelled(const LegacyLUTSnapshotStore::CancellationCheck& check) {
    return check && check();
}

} // namespace

LegacyLUTSnapshotStore& LegacyLUTSnapshotStore::shared() {
    static QMNoDestructor<LegacyLUTSnapshotStore> store;
    return *store;
}

LegacyLUTSnapshotStore::LegacyLUTSnapshotStore(
    std::optional<std::filesystem::path> directory,
    std::optional<LegacyLUTBookmarkCreationOptions> bookmarkOptions)
    : injectedDirectory_(std::move(directory)), bookmarkOptions_(bookmarkOptions) {}

std::filesystem::path LegacyLUTSnapshotStore::defaultRoot() {
    std::optional<std::filesystem::path> base =
        MirelvastSingleInstanceLock::userApplicationSupportDirectory();
    if (!base) {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error);
        if (error) {
            base = std::filesystem::path("/tmp");
        }
    }
    return *base / "Mirelvast" / "LegacyLUTSnapshots";
}

LegacyLUTSnapshotStore::Result<std::filesystem::path> LegacyLUTSnapshotStore::snapshotRoot() const {
    std::filesystem::path root = injectedDirectory_ ? *injectedDirectory_ : defaultRoot();
    std::error_code error;
    root = std::filesystem::absolute(root, error).lexically_normal();
    if (error) {
        return QMUnexpected(LegacyLUTSnapshotError(error));
    }
    // "a/b/" normalises to "a/b/" with an empty last part; the folder is "a/b".
    if (!root.has_filename() && root.has_parent_path() && root != root.root_path()) {
        root = root.parent_path();
    }
    if (auto made = LegacyLUTSnapshotFolders::ensurePrivateFolder(root); !made) {
        return QMUnexpected(made.error());
    }
    LegacyLUTSnapshotFolders::markExcludedFromBackup(root);
    return root;
}

LegacyLUTSnapshotStore::Result<std::filesystem::path>
LegacyLUTSnapshotStore::materialize(std::string_view url, const CancellationCheck& isCancelled) {
    std::lock_guard guard(lock_);
    return materializeLocked(url, effectiveCheck(isCancelled));
}

LegacyLUTSnapshotStore::Result<std::filesystem::path>
LegacyLUTSnapshotStore::materializeLocked(std::string_view url, const CancellationCheck& check) {
    if (cancelled(check)) {
        return QMUnexpected(LegacyLUTSnapshotError(LUTSnapshotCancelled{}));
    }
    const auto source = localPath(url);
    if (!source) {
        return QMUnexpected(ioError(LegacyLUTSnapshotText::localFile));
    }
    // Files are reached by plain paths here: there is no security scope to start or stop.

    auto bytes = readStableRegularFile(*source, false, check);
    if (!bytes) {
        return QMUnexpected(bytes.error());
    }
    if (cancelled(check)) {
        return QMUnexpected(LegacyLUTSnapshotError(LUTSnapshotCancelled{}));
    }
    if (!LUTTextEncoding::isStrictUTF8(bytes.value())) {
        return QMUnexpected(LegacyLUTSnapshotError(LUTError::malformed("UTF-8")));
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
    // Parsing only proves the file is a usable LUT; the lattice is not kept.
    if (auto parsed = LUT3D::parse(text); !parsed) {
        return QMUnexpected(LegacyLUTSnapshotError(parsed.error()));
    }
    if (cancelled(check)) {
        return QMUnexpected(LegacyLUTSnapshotError(LUTSnapshotCancelled{}));
    }
    const auto digest = SHA256Hex::of(bytes.value());
    if (!digest) {
        return QMUnexpected(LegacyLUTSnapshotError(std::make_error_code(std::errc::io_error)));
    }

    const auto root = snapshotRoot();
    if (!root) {
        return QMUnexpected(root.error());
    }
    const std::filesystem::path digestFolder = root.value() / *digest;
    if (auto made = LegacyLUTSnapshotFolders::ensurePrivateFolder(digestFolder); !made) {
        return QMUnexpected(made.error());
    }
    const std::filesystem::path snapshot = digestFolder / kSnapshotFileName;
    if (snapshot.parent_path().lexically_normal() != digestFolder.lexically_normal()) {
        return QMUnexpected(ioError(LegacyLUTSnapshotText::unsafePath));
    }

    struct stat status {};
    if (::lstat(snapshot.c_str(), &status) == 0) {
        // An existing snapshot is only ever read, and must hold exactly these bytes.
        auto existing = readStableRegularFile(snapshot, true, check);
        if (!existing) {
            return QMUnexpected(existing.error());
        }
        if (SHA256Hex::of(existing.value()) != digest) {
            return QMUnexpected(ioError(LegacyLUTSnapshotText::existingMismatch));
        }
        if (cancelled(check)) {
            return QMUnexpected(LegacyLUTSnapshotError(LUTSnapshotCancelled{}));
        }
        return snapshot;
    }
    if (errno != ENOENT) {
        return QMUnexpected(LegacyLUTSnapshotError(std::error_code(errno, std::generic_category())));
    }

    if (cancelled(check)) {
        return QMUnexpected(LegacyLUTSnapshotError(LUTSnapshotCancelled{}));
    }
    QMBoundedFileIOWriteOptions writeOptions;
    writeOptions.permissions = 0600;
    writeOptions.requireExistingSingleLink = true;
    if (auto written =
            QMBoundedFileIO::writeAtomically(bytes.value(), snapshot, maximumSourceBytes, writeOptions);
        !written) {
        return QMUnexpected(
            LegacyLUTSnapshotError(LegacyLUTSnapshotText::fromBoundedFileError(written.error())));
    }
    auto readBack = readStableRegularFile(snapshot, true);
    if (!readBack) {
        return QMUnexpected(readBack.error());
    }
    if (SHA256Hex::of(readBack.value()) == digest) {
        return snapshot;
    }
    ::unlink(snapshot.c_str());
    return QMUnexpected(ioError(LegacyLUTSnapshotText::verificationFailed));
}

LegacyLUTSnapshotStore::Result<LegacyLUTSnapshotStore::MaterializedSnapshot>
LegacyLUTSnapshotStore::materializeWithBookmark(std::string_view url, const CancellationCheck& isCancelled) {
    QMAssertOffMain();
    std::lock_guard guard(lock_);
    auto snapshot = materializeLocked(url, effectiveCheck(isCancelled));
    if (!snapshot) {
        return QMUnexpected(snapshot.error());
    }
    auto bookmark = prepareBookmarkLocked(snapshot.value());
    return MaterializedSnapshot{std::move(snapshot).value(), std::move(bookmark)};
}

std::optional<LegacyLUTBookmarkData>
LegacyLUTSnapshotStore::prepareBookmark(const std::optional<std::filesystem::path>& url) {
    QMAssertOffMain();
    std::lock_guard guard(lock_);
    return prepareBookmarkLocked(url);
}

std::optional<LegacyLUTBookmarkData>
LegacyLUTSnapshotStore::prepareFallbackBookmark(const std::optional<std::filesystem::path>& url) {
    QMAssertOffMain();
    std::lock_guard guard(lock_);
    return prepareBookmarkLocked(url);
}

std::optional<LegacyLUTBookmarkData>
LegacyLUTSnapshotStore::prepareBookmarkLocked(const std::optional<std::filesystem::path>& url) const {
    return bookmarkData(url, bookmarkOptions_);
}
