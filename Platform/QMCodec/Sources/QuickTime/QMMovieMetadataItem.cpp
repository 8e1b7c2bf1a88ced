#include <QMCodec/QuickTime/QMMovieMetadataItem.h>
#include <bit>
#include <cstring>

QMMovieMetadataValue QMMovieMetadataValue::utf8(const std::string& text) {
    return QMMovieMetadataValue{QMMovieMetadataDataType::utf8,
                                std::vector<std::uint8_t>(text.begin(), text.end())};
}

namespace {

std::vector<std::uint8_t> bigEndian(std::uint64_t value, int width) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width));
    for (int index = width - 1; index >= 0; --index) {
        bytes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return bytes;
}

int supportedWidth(int width) {
    return width == 1 || width == 2 || width == 4 || width == 8 ? width : 8;
}

} // namespace

QMMovieMetadataValue QMMovieMetadataValue::unsignedInteger(std::uint64_t value, int width) {
    return QMMovieMetadataValue{QMMovieMetadataDataType::unsignedIntegerBigEndian,
                                bigEndian(value, supportedWidth(width))};
}

QMMovieMetadataValue QMMovieMetadataValue::signedInteger(std::int64_t value, int width) {
    return QMMovieMetadataValue{QMMovieMetadataDataType::signedIntegerBigEndian,
                                bigEndian(static_cast<std::uint64_t>(value), supportedWidth(width))};
}

QMMovieMetadataValue QMMovieMetadataValue::float64(double value) {
    return QMMovieMetadataValue{QMMovieMetadataDataType::float64BigEndian,
                                bigEndian(std::bit_cast<std::uint64_t>(value), 8)};
}

std::uint16_t QMPackedLanguageCode(const std::string& language) {
    if (language.size() != 3) {
        return kQMPackedLanguageUndetermined;
    }
    std::uint16_t packed = 0;
    for (char letter : language) {
        if (letter < 'a' || letter > 'z') {
            return kQMPackedLanguageUndetermined;
        }
        packed = static_cast<std::uint16_t>((packed << 5) | static_cast<std::uint16_t>(letter - 0x60));
    }
    return packed;
}
