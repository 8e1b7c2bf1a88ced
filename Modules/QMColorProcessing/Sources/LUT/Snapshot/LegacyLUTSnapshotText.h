#pragma once
// The user texts of the LUT snapshot store's refusals, by "lut.snapshot." key, and the system's
// text of an error number. Stateless; any thread.

#include <QMColorProcessing/LUT/LUTError.h>
#include <QMFoundation/QMBoundedFileIOError.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace LegacyLUTSnapshotText {

inline constexpr std::string_view localFile = "lut.snapshot.local_file";
inline constexpr std::string_view regularFileLimit = "lut.snapshot.regular_file_limit";
inline constexpr std::string_view changedDuringRead = "lut.snapshot.changed_during_read";
inline constexpr std::string_view unsafeDirectory = "lut.snapshot.unsafe_directory";
inline constexpr std::string_view unsafePath = "lut.snapshot.unsafe_path";
inline constexpr std::string_view existingMismatch = "lut.snapshot.existing_mismatch";
inline constexpr std::string_view verificationFailed = "lut.snapshot.verification_failed";

// The text of a key; the key itself when it is unknown.
std::string text(std::string_view key);

// The system's description of a POSIX error number; a number it has no name for is taken as EIO.
std::string systemErrorText(std::int32_t errorNumber);

// The refusal of a bounded read or write: the system's text of an error number, the
// changed-during-read text, or for everything else (too large, not a regular file, too many
// links, a bad limit) the regular-file-limit text.
LUTError fromBoundedFileError(const QMBoundedFileIOError& error);

} // namespace LegacyLUTSnapshotText
