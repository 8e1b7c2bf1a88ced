#pragma once
// A 128-bit universally unique identifier as a value. Its text form is hyphenated upper-case
// hexadecimal ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); parsing accepts either case.
// Plain value type; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMUUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier (all zero bytes).
    constexpr QMUUID() = default;
    constexpr explicit QMUUID(const Bytes& bytes) : bytes_(bytes) {}

    // A new random (version 4) identifier from the kernel's random source.
    static QMUUID random();
    // Parses the 36-character hyphenated form; anything else gives none.
    static std::optional<QMUUID> fromString(std::string_view text);

    std::string uuidString() const;
    const Bytes& bytes() const { return bytes_; }
    bool isNil() const;

    friend bool operator==(const QMUUID&, const QMUUID&) = default;
    friend auto operator<=>(const QMUUID&, const QMUUID&) = default;

private:
    Bytes bytes_{};
};

template <> struct std::hash<QMUUID> {
    std::size_t operator()(const QMUUID& uuid) const noexcept;
};
