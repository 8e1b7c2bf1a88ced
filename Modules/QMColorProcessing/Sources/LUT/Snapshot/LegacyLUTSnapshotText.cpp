#include "LUT/Snapshot/LegacyLUTSnapshotText.h"

#include "LUT/LUTKeyedTexts.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace LegacyLUTSnapshotText {
namespace {

constexpr std::array<LUTKeyedTexts::Entry, 7> englishTexts{{
    {localFile, "Select a local .cube file."},
    {regularFileLimit, "The LUT must be a regular file within the allowed safety limit."},
    {changedDuringRead, "The LUT changed while it was being read."},
    {unsafeDirectory, "The LUT snapshot directory is unsafe."},
    {unsafePath, "The LUT snapshot path is unsafe."},
    {existingMismatch, "The existing LUT snapshot failed its content check."},
    {verificationFailed, "LUT snapshot verification failed after publication."},
}};

// The platform's name for an error number, or none when it has none.
std::string namedErrorText(std::int32_t errorNumber) {
    if (errorNumber <= 0) {
        return {};
    }
    // strerrordesc_np answers null for a number the C library does not define.
    const char* description = strerrordesc_np(errorNumber);
    return description != nullptr ? std::string(description) : std::string();
}

} // namespace

std::string text(std::string_view key) {
    return LUTKeyedTexts::textOf(englishTexts, key);
}

std::string systemErrorText(std::int32_t errorNumber) {
    std::string named = namedErrorText(errorNumber);
    return named.empty() ? namedErrorText(EIO) : named;
}

LUTError fromBoundedFileError(const QMBoundedFileIOError& error) {
    if (const auto* system = error.as<QMBoundedFileIOError::System>()) {
        return LUTError::ioError(systemErrorText(system->errnoValue));
    }
    if (error.is<QMBoundedFileIOError::ChangedDuringRead>()) {
        return LUTError::ioError(text(changedDuringRead));
    }
    return LUTError::ioError(text(regularFileLimit));
}

} // namespace LegacyLUTSnapshotText
