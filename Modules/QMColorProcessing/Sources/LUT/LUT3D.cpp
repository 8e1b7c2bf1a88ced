#include "LUT/LUTErrorText.h"
#include "LUT/LUTTextEncoding.h"

#include <QMColorProcessing/LUT/Cube/LUTCubeParser.h>
#include <QMColorProcessing/LUT/LUT3D.h>
#include <QMFoundation/QMBoundedFileIO.h>

namespace {

using Failure = QMUnexpected<LUTError>;

std::string messageOf(const LUTCubeParseError& error) {
    using Kind = LUTCubeParseError::Kind;
    switch (error.kind) {
    case Kind::sizeOutOfRange:
        return LUTErrorText::formatted(LUTErrorText::text("lut.error.size_out_of_range"),
                                       {std::to_string(error.size)});
    case Kind::domain:
        return error.keyword;
    case Kind::entryCountMismatch:
        return LUTErrorText::formatted(
            LUTErrorText::text("lut.error.entry_count_mismatch"),
            {std::to_string(error.found), std::to_string(error.expected), std::to_string(error.size)});
    case Kind::sizeParse:
        return LUTErrorText::text("lut.error.size_parse");
    case Kind::unsupported1D:
        return LUTErrorText::text("lut.error.1d_not_supported");
    case Kind::rgb:
        return "RGB";
    case Kind::noHeader:
        return LUTErrorText::text("lut.error.no_header");
    }
    return "RGB";
}

} // namespace

const LUT3D& LUT3D::identity() {
    // Function-local static: built once, thread-safely, on first use.
    static const LUT3D lut(2, std::string("identity"), {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1,
                                                        0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1});
    return lut;
}

QMExpected<LUT3D, LUTError> LUT3D::parse(std::string_view text) {
    auto parsed = LUTCubeParser::parse(text);
    if (!parsed) {
        return Failure(LUTError::malformed(messageOf(parsed.error())));
    }
    auto result = std::move(parsed).value();
    return LUT3D(result.size, std::move(result.title), std::move(result.rgbaFloat32));
}

QMExpected<LUT3D, LUTError> LUT3D::load(const std::filesystem::path& path) {
    auto bytes = QMBoundedFileIO::readRegularFile(
        path, maximumFileBytes, {.requireSingleLink = true, .requiredOwnerUID = std::nullopt});
    if (!bytes) {
        return Failure(LUTError::ioError("LUT file is not a bounded regular file"));
    }
    if (!LUTTextEncoding::isStrictUTF8(bytes.value())) {
        return Failure(LUTError::ioError("LUT file is too large or is not UTF-8"));
    }
    const auto& data = bytes.value();
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<LUT3DMetalUploadLayout> LUT3D::validatedMetalUploadLayout() const {
    return LUT3DMetalUploadLayout::make(size_, static_cast<std::int64_t>(rgbaFloat32_.size()));
}

std::optional<LUT3DTextureUpload> LUT3D::textureUpload() const {
    const auto layout = validatedMetalUploadLayout();
    if (!layout) {
        return std::nullopt;
    }
    return LUT3DTextureUpload{.size = size_, .layout = *layout, .data = rgbaFloat32_};
}

std::optional<LUT3DMetalUploadLayout> LUT3DMetalUploadLayout::make(std::int64_t size,
                                                                   std::int64_t rgbaFloatCount) {
    if (size < 2 || size > 256 || rgbaFloatCount < 0) {
        return std::nullopt;
    }
    const std::int64_t texelBytes = 4 * static_cast<std::int64_t>(sizeof(float));
    const auto points = size * size * size;
    if (rgbaFloatCount != points * 4) {
        return std::nullopt;
    }
    return LUT3DMetalUploadLayout{
        .expectedFloatCount = points * 4,
        .bytesPerRow = size * texelBytes,
        .bytesPerImage = size * size * texelBytes,
        .totalByteCount = points * texelBytes,
    };
}
