#pragma once
// The text rules of the cloud delivery settings: display texts, opaque account identifiers, provider
// resource identifiers and Dropbox folder paths. Remote identifiers and paths that pass these rules
// may be placed in provider API requests; a text that is not well-formed UTF-8 never passes a rule
// that scans scalars.
// Lengths are counts of UTF-8 bytes. A control scalar is one below U+0020 or from U+007F to U+009F.
// Stateless; every function may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct CloudDeliveryValidation {
    CloudDeliveryValidation() = delete;

    static bool isControl(char32_t scalar);
    // 0 to 9, A to Z, a to z.
    static bool isASCIIAlphanumeric(std::uint8_t byte);
    // At most maximumBytes long and no control scalar; the empty text passes.
    static bool isDisplayText(std::string_view text, std::size_t maximumBytes);
    // Not empty, at most maximumBytes, every byte printable ASCII (0x21 to 0x7E) other than the
    // quotation mark and the backslash; so no space.
    static bool isOpaqueIdentifier(std::string_view text, std::size_t maximumBytes);
    // Not empty, at most maximumBytes, only ASCII letters, digits, hyphen and underscore.
    static bool isResourceID(std::string_view text, std::size_t maximumBytes);
    // A resource identifier of at most 256 bytes other than the aliases "root" and "appDataFolder"
    // (compared exactly).
    static bool isGoogleDriveID(std::string_view text);
    // "id:" followed by a resource identifier of at most 128 bytes.
    static bool isDropboxFolderID(std::string_view text);
    // Not empty and display text of at most 256 bytes.
    static bool isSourceIdentity(std::string_view text);
    // "/" (the root), or "/" and 1 to 32 components separated by "/", at most 1024 bytes in all; each
    // component non-empty, neither "." nor "..", at most 255 bytes, not beginning or ending with
    // white space, and without control scalars and backslashes.
    static bool isDropboxFolderPath(std::string_view text);
};
