#include "QMImageDecoders.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::array<std::uint8_t, 8> kPNGSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJPEGSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& prefix) {
    return data.size() >= N && std::equal(prefix.begin(), prefix.end(), data.begin());
}

} // namespace

QMExpected<QMBitmapImageRef, QMImageDecodingError> QMDecodeImageData(std::span<const std::uint8_t> data) {
    if (startsWith(data, kPNGSignature)) {
        return qm_media_detail::decodePNG(data);
    }
    if (startsWith(data, kJPEGSignature)) {
        return qm_media_detail::decodeJPEG(data);
    }
    return QMUnexpected(QMImageDecodingError::unsupportedFormat);
}

QMExpected<QMBitmapImageRef, QMImageDecodingError> QMDecodeImageFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return QMUnexpected(QMImageDecodingError::unreadableFile);
    }
    std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return QMUnexpected(QMImageDecodingError::unreadableFile);
    }
    return QMDecodeImageData(data);
}
