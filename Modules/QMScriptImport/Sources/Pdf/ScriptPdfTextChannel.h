#pragma once
// The frames the PDF text helper process writes to the script reader over its standard output.
// A frame is one kind byte, a 32-bit little-endian payload length and the payload. The helper
// opens the document, reports it, then reports each page in order: a page-begins frame before
// the library's text extraction starts (the reader times the page from it) and a page-text frame
// after it. Library messages may come between any two frames. Shared by the reader and the helper
// program; plain constants and byte helpers, any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace script_pdf_text_channel {

enum class FrameKind : std::uint8_t {
    // OpenStatus byte, then the page count as int64.
    opened = 'O',
    // The page index as int64; its text extraction starts now.
    pageBegins = 'G',
    // The page's UTF-8 text; empty when the page or its text is absent.
    pageText = 'T',
    // The page's text is above the per-page limit; it is not sent.
    pageTextTooLarge = 'X',
    // One message of the PDF library, truncated to maximumMessageBytes.
    libraryMessage = 'L',
    // The helper ran out of the memory it is allowed.
    outOfMemory = 'M',
    // Every page was reported.
    finished = 'E',
};

enum class OpenStatus : std::uint8_t { readable = 0, unreadable = 1, encrypted = 2 };

inline constexpr std::size_t headerBytes = 5;
inline constexpr std::size_t openedPayloadBytes = 9;
inline constexpr std::size_t pageIndexPayloadBytes = 8;
inline constexpr std::size_t maximumMessageBytes = 512;
// Messages the helper forwards per document; later ones are only counted.
inline constexpr std::int64_t maximumLibraryMessages = 32;

inline std::array<char, headerBytes> header(FrameKind kind, std::uint32_t length) {
    return {static_cast<char>(kind), static_cast<char>(length & 0xFF),
            static_cast<char>((length >> 8) & 0xFF), static_cast<char>((length >> 16) & 0xFF),
            static_cast<char>((length >> 24) & 0xFF)};
}

inline std::uint32_t payloadLength(const std::array<char, headerBytes>& frameHeader) {
    std::uint32_t length = 0;
    for (std::size_t index = headerBytes - 1; index >= 1; --index) {
        length = (length << 8) | static_cast<std::uint8_t>(frameHeader[index]);
    }
    return length;
}

inline void appendInt64(std::string& out, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// Eight bytes from the start of bytes, which must hold them.
inline std::int64_t readInt64(std::string_view bytes) {
    std::uint64_t bits = 0;
    for (int index = 7; index >= 0; --index) {
        bits = (bits << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(index)]);
    }
    return static_cast<std::int64_t>(bits);
}

} // namespace script_pdf_text_channel
