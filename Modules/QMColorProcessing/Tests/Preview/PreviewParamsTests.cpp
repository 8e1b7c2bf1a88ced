#include <QMColorProcessing/Preview/PreviewParams.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The full-gate record as its caller fills it: the margins bounded by the source's rule first.
PreviewFullGateParams boundedFullGate(bool enabled, double left, double right) {
    return PreviewFullGateParams(enabled, SourceVisualScalarPolicy::fullGateInset(left),
                                 SourceVisualScalarPolicy::fullGateInset(right));
}

// The record's bytes read back as 32-bit words: what the shader sees.
template <class Record> std::array<std::uint32_t, sizeof(Record) / 4> wordsOf(const Record& record) {
    std::array<std::uint32_t, sizeof(Record) / 4> words{};
    std::memcpy(words.data(), &record, sizeof(Record));
    return words;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST(PreviewParams, CDLDefaultsAsTheShaderReadsThem) {
    const auto words = wordsOf(PreviewCDLParams{});
    const float expected[16] = {1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(words[i], bitsOf(expected[i])) << "word " << i;
    }
}

TEST(PreviewParams, CompositeDefaultsAsTheShaderReadsThem) {
    const auto words = wordsOf(PreviewCompositeParams{});
    // Integer fields at their word index; every other word is a float.
    const std::array<std::size_t, 9> integerWords = {0, 3, 10, 14, 16, 17, 21, 24, 25};
    const float floats[28] = {0, 0.5f, 0.5f, 0, 0, 0.8f, 0.2f, 0.22f, 0.1f, 0.5f, 0, 0, 0, 0.5f,
                              0, 0,    0,    0, 0, 0,    1,    0,     0,    0,    0, 0, 0, 0};
    for (std::size_t i = 0; i < 28; ++i) {
        const bool integer =
            std::find(integerWords.begin(), integerWords.begin() + 9, i) != integerWords.begin() + 9;
        EXPECT_EQ(words[i], integer ? 0u : bitsOf(floats[i])) << "word " << i;
    }
}

TEST(PreviewParams, MonitorAssistMaskAndFullGateDefaults) {
    const auto assist = wordsOf(PreviewMonitorAssistParams{});
    EXPECT_EQ(assist[0], 0u);
    EXPECT_EQ(assist[1], bitsOf(0.95f));
    EXPECT_EQ(assist[2], bitsOf(0.08f));
    EXPECT_EQ(assist[3], 0u);
    EXPECT_EQ(assist[4], bitsOf(1.0f));
    EXPECT_EQ(assist[5], 1u);
    EXPECT_EQ(assist[6], 0u);
    EXPECT_EQ(assist[7], 0u);

    const auto mask = wordsOf(PreviewMaskParams{});
    const std::uint32_t expectedMask[12] = {
        0, 0, 0, 0, bitsOf(0.5f), bitsOf(0.5f), bitsOf(0.3f), bitsOf(0.3f), 0, bitsOf(0.08f), 0, 0};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(mask[i], expectedMask[i]) << "word " << i;
    }
    const auto gate = wordsOf(PreviewFullGateParams{});
    EXPECT_EQ(gate, (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
}

TEST(PreviewParams, FieldsLieInTheDeclaredOrder) {
    PreviewCompositeParams composite;
    composite.mode = 4;
    composite.keyEnabled = 1;
    composite.blendMode = 3;
    composite.plateScale = 2.0f;
    composite.monitorSplit = 0.25f;
    const auto words = wordsOf(composite);
    EXPECT_EQ(words[0], 4u);
    EXPECT_EQ(words[10], 1u);
    EXPECT_EQ(words[17], 3u);
    EXPECT_EQ(words[20], bitsOf(2.0f));
    EXPECT_EQ(words[26], bitsOf(0.25f));
    EXPECT_EQ(words[27], 0u);

    PreviewCDLParams cdl;
    cdl.power = {2, 3, 4, 0};
    cdl.processingStyle = 2;
    const auto cdlWords = wordsOf(cdl);
    EXPECT_EQ(cdlWords[8], bitsOf(2));
    EXPECT_EQ(cdlWords[10], bitsOf(4));
    EXPECT_EQ(cdlWords[15], bitsOf(2));
}

TEST(PreviewParams, EqualityIsFieldWise) {
    PreviewMaskParams a, b;
    EXPECT_EQ(a, b);
    b.rotation = 10;
    EXPECT_NE(a, b);
    PreviewCDLParams c, d;
    d.slope.w = 1; // even the unused lane counts
    EXPECT_NE(c, d);
    EXPECT_EQ(PreviewFullGateParams(true, 0.1, 0.2), PreviewFullGateParams(true, 0.1, 0.2));
}

TEST(PreviewParams, FullGateMarginsAreClampedAndKeepAtLeastAFifth) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        bool enabled;
        double left, right;
        float storedLeft, storedRight;
        double scale;
    };
    const Case cases[] = {
        {"wide margins clamp", true, 0.5, 0.5, 0.4f, 0.4f, 0.2},
        {"NaN margin becomes 0", true, nan, 0.1, 0.0f, 0.1f, 0.9},
        {"infinite margin becomes 0", true, infinity, -infinity, 0.0f, 0.0f, 1.0},
        {"negative margin clamps to 0", true, -0.3, 0.25, 0.0f, 0.25f, 0.75},
        {"disabled keeps all", false, 0.3, 0.3, 0.3f, 0.3f, 1.0},
        {"no margins", true, 0, 0, 0.0f, 0.0f, 1.0},
    };
    for (const Case& c : cases) {
        const PreviewFullGateParams params = boundedFullGate(c.enabled, c.left, c.right);
        EXPECT_EQ(params.enabled, c.enabled ? 1u : 0u) << c.name;
        EXPECT_EQ(params.hudLeft, c.storedLeft) << c.name;
        EXPECT_EQ(params.hudRight, c.storedRight) << c.name;
        EXPECT_EQ(params._pad, 0.0f) << c.name;
        EXPECT_NEAR(params.outputWidthScale(), c.scale, 1e-6) << c.name;
        EXPECT_NEAR(params.outputAspect(16.0 / 9.0), 16.0 / 9.0 * c.scale, 1e-6) << c.name;
    }
    // Fields written directly: a NaN difference still keeps the floor.
    PreviewFullGateParams raw;
    raw.enabled = 1;
    raw.hudLeft = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(raw.outputWidthScale(), 0.2);
    EXPECT_EQ(PreviewFullGateParams().outputWidthScale(), 1.0);
}

} // namespace
