#pragma once
// Reading, probing and replacing a user-defaults suite's file. A file that cannot be decoded, is
// too large, or is not a plain regular file of ours with one link is damaged: it is moved aside
// under "<name>.damaged-<UTC time>-<random>" and the suite starts empty. A file that cannot be read
// for a reason that may pass (permissions, I/O, a concurrent change) is left alone and reported.
// Stateless functions; any thread; they block on file I/O.

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundation/QMUserDefaultsError.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstdint>
#include <filesystem>
#include <optional>

inline constexpr std::int64_t kQMUserDefaultsMaximumFileBytes = 8 * 1024 * 1024;

// What the store last knew of its file.
struct QMUserDefaultsDiskState {
    enum class Kind : std::int32_t { unknown, absent, present };
    Kind kind = Kind::unknown;
    QMBoundedFileIOIdentity identity;

    static QMUserDefaultsDiskState absent() { return {Kind::absent, {}}; }
    static QMUserDefaultsDiskState present(const QMBoundedFileIOIdentity& identity) {
        return {Kind::present, identity};
    }
    friend bool operator==(const QMUserDefaultsDiskState&, const QMUserDefaultsDiskState&) = default;
};

struct QMUserDefaultsLoadResult {
    QMUserDefaultsDiskState state;
    QMPropertyListValue::Dictionary values;
    // Where a damaged file was moved.
    std::optional<std::filesystem::path> movedAside;
};

// Reads the file. Absent or damaged (and moved aside): no values. Refused only when the file could
// not be read and was left in place.
QMExpected<QMUserDefaultsLoadResult, QMUserDefaultsError>
QMUserDefaultsLoadFile(const std::filesystem::path& file);

// The file's state now, without reading it.
QMExpected<QMUserDefaultsDiskState, QMUserDefaultsError>
QMUserDefaultsProbeFile(const std::filesystem::path& file);

// Replaces the file atomically (mode 0600), creating its folder (mode 0700) when missing, and
// answers the state of the new file.
QMExpected<QMUserDefaultsDiskState, QMUserDefaultsError>
QMUserDefaultsWriteFile(const std::filesystem::path& file, const QMPropertyListValue::Dictionary& values);

// Renames a damaged file aside without replacing anything; the new path, or none when it failed.
std::optional<std::filesystem::path> QMUserDefaultsMoveAside(const std::filesystem::path& file);
