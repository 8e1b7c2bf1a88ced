#include "LUT/Snapshot/LegacyLUTSnapshotText.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(LegacyLUTSnapshotText, KeysHaveTheirEnglishTexts) {
    const std::pair<std::string_view, std::string> cases[] = {
        {LegacyLUTSnapshotText::localFile, "Select a local .cube file."},
        {LegacyLUTSnapshotText::regularFileLimit,
         "The LUT must be a regular file within the allowed safety limit."},
        {LegacyLUTSnapshotText::changedDuringRead, "The LUT changed while it was being read."},
        {LegacyLUTSnapshotText::unsafeDirectory, "The LUT snapshot directory is unsafe."},
        {LegacyLUTSnapshotText::unsafePath, "The LUT snapshot path is unsafe."},
        {LegacyLUTSnapshotText::existingMismatch, "The existing LUT snapshot failed its content check."},
        {LegacyLUTSnapshotText::verificationFailed, "LUT snapshot verification failed after publication."},
        {"lut.snapshot.unknown", "lut.snapshot.unknown"},
    };
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(LegacyLUTSnapshotText::text(key), text) << key;
    }
}

TEST(LegacyLUTSnapshotText, BoundedFileRefusalsBecomeLUTErrors) {
    using Error = QMBoundedFileIOError;
    const std::string limit = "The LUT must be a regular file within the allowed safety limit.";
    const std::pair<Error, std::string> cases[] = {
        {Error::system(ENOENT), "No such file or directory"},
        {Error::system(ELOOP), "Too many levels of symbolic links"},
        {Error::system(987654), "Input/output error"},
        {Error::changedDuringRead(), "The LUT changed while it was being read."},
        {Error::documentTooLarge(10), limit},
        {Error::unsafeFile(), limit},
        {Error::invalidLimit(), limit},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(LegacyLUTSnapshotText::fromBoundedFileError(error), LUTError::ioError(message)) << message;
    }
}

} // namespace
