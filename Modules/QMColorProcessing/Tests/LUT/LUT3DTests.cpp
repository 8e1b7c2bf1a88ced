#include "LUT/Cube/LUTCubeTestTexts.h"

#include <QMColorProcessing/LUT/LUT3D.h>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct MessageCase {
    const char* name;
    std::string text;
    std::string message;
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const MessageCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class LUT3DMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(LUT3DMessageTest, ParserRefusalsBecomeMalformedTexts) {
    const auto result = LUT3D::parse(GetParam().text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, LUTError::Kind::malformed);
    EXPECT_EQ(result.error().message, GetParam().message);
    EXPECT_EQ(result.error().errorDescription(), "LUT file format error \u2014 " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LUT3DMessageTest,
    testing::Values(MessageCase{"SizeOutOfRange", "LUT_3D_SIZE 300\n",
                                "LUT_3D_SIZE 300 is outside supported range (2\u2013256)"},
                    MessageCase{"Domain", "Domain_Min 0 0 1\n", "Domain_Min"},
                    MessageCase{"EntryCount", identityCubeText(33, 35'936),
                                "Data entries: 35936 \u2014 expected 35937 (=33\u00b3)"},
                    MessageCase{"SizeParse", "LUT_3D_SIZE two\n", "Failed to parse LUT_3D_SIZE value"},
                    MessageCase{
                        "OneDimensional", "LUT_1D_SIZE 4\n",
                        "1D LUT (LUT_1D_SIZE) is not supported \u2014 only 3D .cube files are supported"},
                    MessageCase{"Rgb", "LUT_3D_INPUT_RANGE 0 1\n", "RGB"},
                    MessageCase{"NoHeader", "# nothing\n", "Missing LUT_3D_SIZE header"}),
    [](const testing::TestParamInfo<MessageCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(LUT3DTest, IoErrorDescription) {
    EXPECT_EQ(LUTError::ioError("x").errorDescription(), "LUT file read failed \u2014 x");
}

TEST(LUT3DTest, ParseKeepsTheParsedFields) {
    const auto lut = LUT3D::parse("TITLE \"Warm\"\n" + identityCubeText(2, 8));
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->size(), 2);
    EXPECT_EQ(lut->title(), "Warm");
    EXPECT_EQ(lut->rgbaFloat32(), LUT3D::identity().rgbaFloat32());
}

TEST(LUT3DTest, IdentityIsTheTwoPointLatticeInRedFastestOrder) {
    const auto& identity = LUT3D::identity();
    EXPECT_EQ(&identity, &LUT3D::identity());
    EXPECT_EQ(identity.size(), 2);
    EXPECT_EQ(identity.title(), "identity");
    ASSERT_EQ(identity.rgbaFloat32().size(), 32u);
    for (int b = 0; b < 2; ++b) {
        for (int g = 0; g < 2; ++g) {
            for (int r = 0; r < 2; ++r) {
                const auto start = static_cast<std::size_t>((r + g * 2 + b * 4) * 4);
                const std::vector<float> texel(
                    identity.rgbaFloat32().begin() + static_cast<std::ptrdiff_t>(start),
                    identity.rgbaFloat32().begin() + static_cast<std::ptrdiff_t>(start) + 4);
                EXPECT_EQ(texel, (std::vector<float>{float(r), float(g), float(b), 1.0f}));
            }
        }
    }
}

TEST(LUT3DTest, IdentityUploadLayout) {
    const auto upload = LUT3D::identity().textureUpload();
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->size, 2);
    EXPECT_EQ(upload->layout, (LUT3DMetalUploadLayout{32, 32, 64, 128}));
    ASSERT_EQ(upload->data.size(), 32u);
    // Texel (x=1, y=0, z=0) sits one texel into the first row.
    const auto texelBytes = static_cast<std::size_t>(upload->layout.bytesPerRow / 2);
    float texel[4];
    std::memcpy(texel, reinterpret_cast<const unsigned char*>(upload->data.data()) + texelBytes,
                sizeof texel);
    EXPECT_EQ(std::vector<float>(texel, texel + 4), (std::vector<float>{1, 0, 0, 1}));
}

TEST(LUT3DTest, UnuploadableLatticesGiveNoLayout) {
    EXPECT_FALSE(LUT3D(2, std::nullopt, std::vector<float>(31)).validatedMetalUploadLayout());
    EXPECT_FALSE(LUT3D(1, std::nullopt, std::vector<float>(4)).textureUpload());
    EXPECT_FALSE(LUT3D(257, std::nullopt, {}).textureUpload());
}

TEST(LUT3DMetalUploadLayoutTest, MakeTable) {
    struct Case {
        std::int64_t size;
        std::int64_t count;
        std::optional<LUT3DMetalUploadLayout> expected;
    };
    const std::vector<Case> cases{
        {33, 143'748, LUT3DMetalUploadLayout{143'748, 528, 17'424, 574'992}},
        {33, 143'747, std::nullopt},
        {2, 32, LUT3DMetalUploadLayout{32, 32, 64, 128}},
        {256, 67'108'864, LUT3DMetalUploadLayout{67'108'864, 4'096, 1'048'576, 268'435'456}},
        {1, 4, std::nullopt},
        {257, 257LL * 257 * 257 * 4, std::nullopt},
        {2, -32, std::nullopt},
        {0, 0, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(LUT3DMetalUploadLayout::make(testCase.size, testCase.count), testCase.expected)
            << testCase.size << " " << testCase.count;
    }
}

} // namespace
