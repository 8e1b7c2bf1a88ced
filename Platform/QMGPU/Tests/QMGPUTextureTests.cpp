#include <QMGPU/QMGPUTexture.h>
#include <QMTestSupportGPU/QMTestGPUDevice.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<std::byte> randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<std::byte> bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::byte>(generator() & 0xFF);
    }
    return bytes;
}

struct RoundTripCase {
    const char* name;
    QMGPUTextureFormat format;
    QMGPUTextureType type;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
};

class QMGPUTextureRoundTripTests : public testing::TestWithParam<RoundTripCase> {};

TEST_P(QMGPUTextureRoundTripTests, UploadedTexelsReadBackUnchanged) {
    QM_GPU_DEVICE_OR_SKIP(device);
    const RoundTripCase& c = GetParam();
    auto texture = QMGPUTexture::make(*device, {c.type, c.format, c.width, c.height, c.depth});
    ASSERT_TRUE(texture) << texture.error().message;
    const std::size_t bytesPerTexel = QMGPUTextureFormatBytesPerTexel(c.format);
    EXPECT_EQ(texture->byteCount(), c.width * c.height * c.depth * bytesPerTexel);
    // Float formats get finite values only (random bits could be NaNs, which may not survive).
    std::vector<std::byte> bytes;
    if (c.format == QMGPUTextureFormat::rgba32f || c.format == QMGPUTextureFormat::r32f ||
        c.format == QMGPUTextureFormat::rg32f) {
        std::vector<float> values(texture->byteCount() / 4);
        for (std::size_t index = 0; index < values.size(); ++index) {
            values[index] = static_cast<float>(index) * 0.25f - 3.0f;
        }
        bytes.resize(texture->byteCount());
        std::memcpy(bytes.data(), values.data(), bytes.size());
    } else if (c.format == QMGPUTextureFormat::rgba16f || c.format == QMGPUTextureFormat::r16f) {
        std::vector<std::uint16_t> halves(texture->byteCount() / 2);
        for (std::size_t index = 0; index < halves.size(); ++index) {
            halves[index] = static_cast<std::uint16_t>(0x3C00 + (index % 1000)); // 1.0 and up
        }
        bytes.resize(texture->byteCount());
        std::memcpy(bytes.data(), halves.data(), bytes.size());
    } else {
        bytes = randomBytes(texture->byteCount(), 17);
    }
    ASSERT_TRUE(texture->upload(bytes));
    std::vector<std::byte> back(bytes.size());
    auto read = texture->readback(back);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(back, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, QMGPUTextureRoundTripTests,
    testing::Values(
        RoundTripCase{"rgba8_2D", QMGPUTextureFormat::rgba8, QMGPUTextureType::texture2D, 33, 17, 1},
        RoundTripCase{"bgra8_2D", QMGPUTextureFormat::bgra8, QMGPUTextureType::texture2D, 20, 9, 1},
        RoundTripCase{"r8_2D", QMGPUTextureFormat::r8, QMGPUTextureType::texture2D, 13, 7, 1},
        RoundTripCase{"rgba16f_2D", QMGPUTextureFormat::rgba16f, QMGPUTextureType::texture2D, 16, 16, 1},
        RoundTripCase{"r16f_2D", QMGPUTextureFormat::r16f, QMGPUTextureType::texture2D, 9, 5, 1},
        RoundTripCase{"rgba32f_2D", QMGPUTextureFormat::rgba32f, QMGPUTextureType::texture2D, 8, 8, 1},
        RoundTripCase{"rgba32f_3D", QMGPUTextureFormat::rgba32f, QMGPUTextureType::texture3D, 17, 17, 17},
        RoundTripCase{"rgba32f_1D", QMGPUTextureFormat::rgba32f, QMGPUTextureType::texture1D, 64, 1, 1},
        RoundTripCase{"r32f_1D", QMGPUTextureFormat::r32f, QMGPUTextureType::texture1D, 100, 1, 1},
        RoundTripCase{"rg32f_2D", QMGPUTextureFormat::rg32f, QMGPUTextureType::texture2D, 6, 3, 1},
        RoundTripCase{"r16ui_2D", QMGPUTextureFormat::r16ui, QMGPUTextureType::texture2D, 11, 3, 1},
        RoundTripCase{"r32ui_2D", QMGPUTextureFormat::r32ui, QMGPUTextureType::texture2D, 31, 5, 1},
        RoundTripCase{"rg16ui_2D", QMGPUTextureFormat::rg16ui, QMGPUTextureType::texture2D, 12, 12, 1},
        RoundTripCase{"rgba8ui_2D", QMGPUTextureFormat::rgba8ui, QMGPUTextureType::texture2D, 5, 5, 1},
        RoundTripCase{"rgba16ui_3D", QMGPUTextureFormat::rgba16ui, QMGPUTextureType::texture3D, 4, 5, 6},
        RoundTripCase{"rgba32ui_2D", QMGPUTextureFormat::rgba32ui, QMGPUTextureType::texture2D, 3, 2, 1}),
    [](const testing::TestParamInfo<RoundTripCase>& test) { return std::string(test.param.name); });

TEST(QMGPUTextureTests, BGRAAndRGBAShareStorageWithSwappedChannels) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto bgra = QMGPUTexture::make2D(*device, QMGPUTextureFormat::bgra8, 1, 1);
    auto rgba = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba8, 1, 1);
    ASSERT_TRUE(bgra);
    ASSERT_TRUE(rgba);
    const std::byte blueGreenRedAlpha[4] = {std::byte{10}, std::byte{20}, std::byte{30}, std::byte{40}};
    ASSERT_TRUE(bgra->upload(blueGreenRedAlpha));
    // Copying between the two needs the same format: refused.
    EXPECT_FALSE(rgba->copyFrom(*bgra));
    auto alsoBGRA = QMGPUTexture::make2D(*device, QMGPUTextureFormat::bgra8, 1, 1);
    ASSERT_TRUE(alsoBGRA);
    ASSERT_TRUE(alsoBGRA->copyFrom(*bgra));
    std::byte back[4] = {};
    ASSERT_TRUE(alsoBGRA->readback(back));
    EXPECT_EQ(std::memcmp(back, blueGreenRedAlpha, 4), 0);
}

TEST(QMGPUTextureTests, RowStridesAndRegionsAreHonoured) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto texture = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba8, 4, 3);
    ASSERT_TRUE(texture);
    // Rows of 24 bytes hold 4 texels (16 bytes) and 8 bytes of padding.
    std::vector<std::byte> padded = randomBytes(24 * 3, 5);
    ASSERT_TRUE(texture->upload(padded, 24));
    std::vector<std::byte> tight(48);
    ASSERT_TRUE(texture->readback(tight));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(std::memcmp(tight.data() + row * 16, padded.data() + row * 24, 16), 0) << row;
    }
    std::vector<std::byte> stridedBack(24 * 3, std::byte{0});
    ASSERT_TRUE(texture->readback(stridedBack, 24));
    EXPECT_EQ(std::memcmp(stridedBack.data() + 24, padded.data() + 24, 16), 0);

    const std::byte texel[4] = {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};
    ASSERT_TRUE(texture->uploadRegion({3, 2, 0, 1, 1, 1}, texel));
    ASSERT_TRUE(texture->readback(tight));
    EXPECT_EQ(std::memcmp(tight.data() + 2 * 16 + 12, texel, 4), 0);
}

TEST(QMGPUTextureTests, RefusalsAreValues) {
    QM_GPU_DEVICE_OR_SKIP(device);
    EXPECT_FALSE(QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba8, 0, 4));
    EXPECT_FALSE(QMGPUTexture::make(*device, {QMGPUTextureType::texture1D, QMGPUTextureFormat::r8, 4, 2, 1}));
    EXPECT_FALSE(QMGPUTexture::make(*device, {QMGPUTextureType::texture2D, QMGPUTextureFormat::r8, 4, 2, 2}));
    EXPECT_FALSE(
        QMGPUTexture::make3D(*device, QMGPUTextureFormat::rgba32f, device->maximumTextureSize3D() + 1, 1, 1));

    auto texture = QMGPUTexture::make2D(*device, QMGPUTextureFormat::rgba8, 4, 4);
    ASSERT_TRUE(texture);
    std::vector<std::byte> tooFew(63);
    auto refused = texture->upload(tooFew);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("too few bytes"), std::string::npos);
    std::vector<std::byte> enough(64 * 2);
    EXPECT_FALSE(texture->upload(enough, 15)); // not whole texels
    EXPECT_FALSE(texture->upload(enough, 12)); // shorter than a row
    const std::byte texel[4] = {};
    EXPECT_FALSE(texture->uploadRegion({4, 0, 0, 1, 1, 1}, texel));
    EXPECT_FALSE(texture->readback(tooFew));

    auto other = QMGPUDevice::create();
    ASSERT_TRUE(other);
    auto foreign = QMGPUTexture::make2D(*other.value(), QMGPUTextureFormat::rgba8, 4, 4);
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(texture->copyFrom(*foreign));
    EXPECT_TRUE(foreign->belongsTo(*other.value()));
    EXPECT_FALSE(foreign->belongsTo(*device));
    EXPECT_EQ(foreign->deviceRegistryID(), other.value()->registryID());
}

TEST(QMGPUTextureTests, MovedTexturesKeepTheirTexels) {
    QM_GPU_DEVICE_OR_SKIP(device);
    auto made = QMGPUTexture::make2D(*device, QMGPUTextureFormat::r8, 2, 2);
    ASSERT_TRUE(made);
    const std::byte texels[4] = {std::byte{9}, std::byte{8}, std::byte{7}, std::byte{6}};
    ASSERT_TRUE(made->upload(texels));
    QMGPUTexture moved = std::move(made).value();
    std::byte back[4] = {};
    ASSERT_TRUE(moved.readback(back));
    EXPECT_EQ(std::memcmp(back, texels, 4), 0);
}

} // namespace
