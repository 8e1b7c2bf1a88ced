#pragma once
// Reads one placeholder of a localised text: the shared grammar of the formatter and of the
// placeholder signature. Pure; any thread.

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class QMLocalizationConversion : std::uint8_t {
    object,          // %@
    signedInteger,   // %d, %lld
    unsignedInteger, // %llu
    real,            // %.Nf
};

struct QMLocalizationPlaceholderToken {
    enum class Kind : std::uint8_t {
        percent,     // "%%"
        placeholder, // a conversion, perhaps with a position
        malformed,   // a "%" that starts no known form
    };
    Kind kind = Kind::malformed;
    // Bytes the token covers from its "%"; 1 for a malformed one, so scanning can go on.
    std::size_t length = 1;
    // 1-based argument position, 0 when the placeholder has none.
    std::uint32_t position = 0;
    QMLocalizationConversion conversion = QMLocalizationConversion::object;
    // Decimals of a real conversion.
    int precision = 0;
    // The conversion as spelled after "%" and the position: "@", "d", "lld", "llu", ".2f".
    std::string_view spelling;
};

inline constexpr int kQMLocalizationMaxPrecision = 17;
// Positions beyond this are refused: no text has that many arguments, and it keeps counts small.
inline constexpr std::uint32_t kQMLocalizationMaxPosition = 99;

// The token at text[at], which must be a "%".
QMLocalizationPlaceholderToken QMLocalizationScanPlaceholder(std::string_view text, std::size_t at);
