#pragma once
// Builds QuickTime boxes (atoms) in memory: big-endian fields, nested boxes whose sizes are filled
// in when they end, full boxes (version and flags), and the 64-bit size form for a box that
// outgrows 32 bits. Media data is never built here; the movie file writer streams it to disk and
// uses `largeBoxHeader` for its headers.
//
// A plain value owned by its user; one thread at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A four-character code with its first character in the most significant byte.
constexpr std::uint32_t QMBoxType(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

class QMQuickTimeBoxWriter {
public:
    // Opens a box; everything written until the matching endBox() is its payload.
    void beginBox(std::uint32_t type);
    void beginFullBox(std::uint32_t type, std::uint8_t version, std::uint32_t flags);
    // Closes the innermost open box and writes its size; a box of 4 GiB or more takes the 64-bit
    // form (its payload moves up by eight bytes).
    void endBox();
    std::size_t openBoxCount() const { return open_.size(); }

    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value);
    void u24(std::uint32_t value);
    void u32(std::uint32_t value);
    void u64(std::uint64_t value);
    void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void fourCC(std::uint32_t code) { u32(code); }
    void bytes(std::span<const std::uint8_t> data);
    void text(std::string_view data);
    void zeros(std::size_t count);
    // A Pascal string: one length byte, then at most 255 bytes of the text.
    void pascalString(std::string_view data);
    // A Pascal string in a fixed field of `fieldLength` bytes (length byte included), zero padded.
    void fixedPascalString(std::string_view data, std::size_t fieldLength);
    // The identity transformation matrix of movie and track headers.
    void identityMatrix();

    // Where the next byte goes, from the start of the buffer.
    std::size_t position() const { return bytes_.size(); }
    // Overwrites four bytes already written.
    void patchU32(std::size_t offset, std::uint32_t value);

    const std::vector<std::uint8_t>& data() const { return bytes_; }
    // The bytes written; every box must have been closed.
    std::vector<std::uint8_t> take();

    // The 16-byte header of a box in the 64-bit size form, its size counting the header.
    static std::array<std::uint8_t, 16> largeBoxHeader(std::uint32_t type, std::uint64_t size);

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> open_;
};

// Big-endian stores into a byte array.
inline void QMStoreBigEndian32(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}
inline void QMStoreBigEndian64(std::uint8_t* out, std::uint64_t value) {
    QMStoreBigEndian32(out, static_cast<std::uint32_t>(value >> 32));
    QMStoreBigEndian32(out + 4, static_cast<std::uint32_t>(value));
}
