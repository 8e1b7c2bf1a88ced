#include <QMMovieWriter/Writer/QMMovieWriterState.h>

std::uint64_t QMMovieWriterPathHash(std::string_view path) {
    if (path.empty()) {
        return 0;
    }
    constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t hash = kOffsetBasis;
    for (char c : path) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= kPrime;
    }
    return hash;
}

std::uint32_t QMMovieWriterCodecFourCC(std::string_view codec) {
    if (codec.size() != 4) {
        return 0;
    }
    std::uint32_t code = 0;
    for (char c : codec) {
        code = (code << 8) | static_cast<std::uint8_t>(c);
    }
    return code;
}
