#pragma once
// A parsed 3D LUT: lattice size, optional title and RGBA float lattice (red index fastest, then
// green, then blue; alpha always 1), with the entry points that read it from `.cube` text or a
// file and the layout that hands the lattice to a 3D texture upload unchanged.
// Immutable value; share freely between threads. `identity()` is built once, thread-safely.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/LUT/Cube/LUTCubeParser.h>
#include <QMColorProcessing/LUT/LUTError.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The byte layout of a LUT lattice as one 3D texture of RGBA 32-bit float texels: x is the red
// index, y the green index, z the blue index.
// Value type; any thread.
struct LUT3DMetalUploadLayout {
    std::int64_t expectedFloatCount = 0; // n³ × 4
    std::int64_t bytesPerRow = 0;        // n × 16
    std::int64_t bytesPerImage = 0;      // n² × 16
    std::int64_t totalByteCount = 0;     // n³ × 16

    // Absent when the size is outside 2...256, the count is negative or it is not size³ × 4.
    static std::optional<LUT3DMetalUploadLayout> make(std::int64_t size, std::int64_t rgbaFloatCount);

    friend bool operator==(const LUT3DMetalUploadLayout&, const LUT3DMetalUploadLayout&) = default;
};

// The lattice ready for one replace of a size × size × size RGBA32Float texture region: `data`
// borrows the LUT's floats and is valid while that LUT lives.
struct LUT3DTextureUpload {
    std::int64_t size = 0;
    LUT3DMetalUploadLayout layout;
    std::span<const float> data;
};

class LUT3D {
public:
    // The largest LUT file read: 128 MiB.
    static constexpr std::int64_t maximumFileBytes = 134'217'728;

    LUT3D(std::int64_t size, std::optional<std::string> title, std::vector<float> rgbaFloat32)
        : size_(size), title_(std::move(title)), rgbaFloat32_(std::move(rgbaFloat32)) {}

    // The 2-point identity LUT titled "identity".
    static const LUT3D& identity();

    // Parser refusals become `malformed` with their user texts.
    static QMExpected<LUT3D, LUTError> parse(std::string_view text);
    // A bounded, no-follow read of a single-link regular file, then parse.
    static QMExpected<LUT3D, LUTError> load(const std::filesystem::path& path);

    std::int64_t size() const { return size_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::vector<float>& rgbaFloat32() const { return rgbaFloat32_; }

    // Absent when size and float count do not describe an uploadable lattice.
    std::optional<LUT3DMetalUploadLayout> validatedMetalUploadLayout() const;
    // The lattice and its layout for a 3D texture upload; absent without a valid layout.
    std::optional<LUT3DTextureUpload> textureUpload() const;

    friend bool operator==(const LUT3D&, const LUT3D&) = default;

private:
    std::int64_t size_;
    std::optional<std::string> title_;
    std::vector<float> rgbaFloat32_;
};
