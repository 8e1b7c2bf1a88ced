#include <RulesCore/qm_core.h>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

bool roleValid(const std::string& name) {
    return qm_core_role_name_valid(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()) != 0;
}

QMCoreFNV1aChunk chunkOf(const std::string& text, std::uint32_t count) {
    QMCoreFNV1aChunk chunk{};
    std::memcpy(chunk.bytes, text.data(), text.size() < 12 ? text.size() : 12);
    chunk.count = count;
    return chunk;
}

std::uint32_t hashText(const std::string& text) {
    std::uint32_t hash = QM_CORE_FNV1A32_OFFSET_BASIS;
    for (std::size_t offset = 0; offset < text.size(); offset += 12) {
        const std::string piece = text.substr(offset, 12);
        hash = qm_core_fnv1a32_fold(hash, chunkOf(piece, static_cast<std::uint32_t>(piece.size())));
    }
    return hash;
}

} // namespace

TEST(AudioDelay, BoundsAreMinusThirtyToThirty) {
    const std::pair<std::int32_t, bool> valid[] = {{-30, true},       {30, true},  {0, true},
                                                   {-31, false},      {31, false}, {INT32_MIN, false},
                                                   {INT32_MAX, false}};
    for (const auto& [frames, expected] : valid) {
        EXPECT_EQ(qm_core_audio_delay_frames_are_valid(frames) != 0, expected) << frames;
    }
    const std::pair<std::int32_t, std::int32_t> clamped[] = {
        {-100, -30}, {31, 30}, {7, 7}, {-30, -30}, {30, 30}, {0, 0}, {INT32_MIN, -30}, {INT32_MAX, 30}};
    for (const auto& [frames, expected] : clamped) {
        EXPECT_EQ(qm_core_clamped_audio_delay_frames(frames), expected) << frames;
    }
}

TEST(RoleName, AcceptedAndRefusedNames) {
    const std::pair<std::string, bool> cases[] = {
        {"Dialogue", true},
        {"Dialogue.EN", true},
        {"Foley  FX", true},
        {"Ger\xC3\xA4usch", true},
        {"Music-1 (stems)", true},
        {"D", true},
        {".Dialogue", false},
        {"Dialogue.EN.2", false},
        {"Music .EN", false},
        {" Dialogue", false},
        {"Dialogue ", false},
        {"Dialogue\tFX", false},
        {"Dialogue\xC2\x85", false}, // U+0085
        {"Dialogue\xC2\x9F", false},
        {"Dialogue\xC2\xA0", true}, // U+00A0 is no control
        {"A\x7F", false},
        {"A\xE2\x80\xA8", false},
        {"A\xE2\x80\xA9", false},
        {"A\xEF\xBF\xBE", false},
        {"A\xEF\xBF\xBF", false},
        {"A\xEF\xBF\xBD", true},
        {"A\"B", false},
        {"A&B", false},
        {"A'B", false},
        {"A/B", false},
        {"A<B", false},
        {"A>B", false},
        {"A\\B", false},
        {"A\xC3", false},         // cut short
        {"A\xC1\x81", false},     // overlong
        {"A\xED\xB0\x80", false}, // surrogate
        {"A\xF4\x90\x80\x80", false},
        {"", false},
        {" ", false},
        {"Dialogue.", false},    // an empty sub-role
        {"Dialogue. EN", false}, // a sub-role starting with a space
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(roleValid(name), expected) << name;
    }
}

TEST(RoleName, LengthLimitAndPointers) {
    EXPECT_TRUE(roleValid(std::string(128, 'r')));
    EXPECT_FALSE(roleValid(std::string(129, 'r')));
    EXPECT_TRUE(roleValid(std::string(63, 'r') + "\xC3\xA4" + std::string(63, 'r'))) << "128 bytes";
    EXPECT_FALSE(qm_core_role_name_valid(nullptr, 0));
    EXPECT_FALSE(qm_core_role_name_valid(nullptr, 5));
}

TEST(HashFold, FoldsAtMostTwelveBytes) {
    EXPECT_EQ(qm_core_fnv1a32_fold(0x12345678u, chunkOf("", 0)), 0x12345678u) << "an empty chunk";
    EXPECT_EQ(qm_core_fnv1a32_fold(QM_CORE_FNV1A32_OFFSET_BASIS, chunkOf("abc", 3)), 0x1A47E90Bu);
    EXPECT_EQ(hashText(""), 0x811C9DC5u);
    EXPECT_EQ(hashText("a"), 0xE40C292Cu);
    EXPECT_EQ(hashText("foobar"), 0xBF9CF968u);

    const QMCoreFNV1aChunk twelve = chunkOf("abcdefghijkl", 12);
    QMCoreFNV1aChunk twenty = twelve;
    twenty.count = 20;
    EXPECT_EQ(qm_core_fnv1a32_fold(1u, twenty), qm_core_fnv1a32_fold(1u, twelve)) << "a count of 20 folds 12";
    QMCoreFNV1aChunk huge = twelve;
    huge.count = UINT32_MAX;
    EXPECT_EQ(qm_core_fnv1a32_fold(1u, huge), qm_core_fnv1a32_fold(1u, twelve));

    // Chunked folding equals folding the text at once.
    const std::string text = "AJA playout failed: no signal on SDI 1";
    std::uint32_t direct = QM_CORE_FNV1A32_OFFSET_BASIS;
    for (unsigned char c : text) {
        direct = (direct ^ c) * 16777619u;
    }
    EXPECT_EQ(hashText(text), direct);
}

TEST(HashFold, ChunkRecordLayout) {
    EXPECT_EQ(sizeof(QMCoreFNV1aChunk), 16u);
    EXPECT_EQ(offsetof(QMCoreFNV1aChunk, count), 12u);
}
