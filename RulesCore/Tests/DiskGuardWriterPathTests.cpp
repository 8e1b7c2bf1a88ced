#include <RulesCore/qm_core.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string_view>

namespace {

constexpr uint32_t vt = QM_CORE_WRITER_PATH_VT;
constexpr uint32_t direct = QM_CORE_WRITER_PATH_DIRECT_V210;
constexpr uint32_t metal = QM_CORE_WRITER_PATH_METAL;
constexpr uint32_t none = QM_CORE_WRITER_PATH_NONE;

constexpr uint32_t bit(uint32_t path) {
    return 1u << path;
}
constexpr uint32_t allPaths = bit(vt) | bit(direct) | bit(metal); // 0b1110

struct NextPathCase {
    uint32_t available;
    uint32_t failed;
    uint32_t v210; // also the resize path when not wide
    uint32_t wideResize;
};

TEST(WriterNextPath, PreferenceOrderOverRemainingPaths) {
    const NextPathCase cases[] = {
        {allPaths, 0, direct, metal},
        {allPaths, bit(metal), direct, vt}, // 0b1110 / 0b1000
        {allPaths, bit(direct), vt, metal},
        {allPaths, bit(direct) | bit(metal), vt, vt},
        {allPaths, bit(direct) | bit(vt), metal, metal},
        {allPaths, bit(metal) | bit(vt), direct, none}, // a wide resize never takes the direct path
        {allPaths, allPaths, none, none},
        {bit(direct), 0, direct, none},
        {bit(metal), 0, metal, metal},
        {0, 0, none, none},
        {0xFFFFFFFFu, 0xFFFFFFFFu & ~bit(vt), vt, vt},
        {bit(0) | bit(4) | bit(31), 0, none, none}, // bits of no path are ignored
        {allPaths, bit(0) | bit(5), direct, metal},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_writer_v210_next_path(c.available, c.failed), c.v210)
            << std::hex << c.available << " / " << c.failed;
        EXPECT_EQ(qm_core_writer_resize_next_path(c.available, c.failed, 0), c.v210)
            << std::hex << c.available << " / " << c.failed;
        EXPECT_EQ(qm_core_writer_resize_next_path(c.available, c.failed, 1), c.wideResize)
            << std::hex << c.available << " / " << c.failed;
    }
}

QMCoreWriterByteSlice slice(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(WriterDirectScopes, ListMembershipDecidesConversionAndRetention) {
    const QMCoreWriterByteSlice list[] = {slice("card0/ch1"), {nullptr, 9}, slice("card1/ch2")};
    const auto* key = reinterpret_cast<const uint8_t*>("card1/ch2");
    struct Case {
        const char* name;
        const QMCoreWriterByteSlice* list;
        size_t count;
        const uint8_t* key;
        size_t keyLength;
        bool requiresConversion;
        bool shouldRetain;
    };
    const Case cases[] = {
        {"key in the list", list, 3, key, 9, true, false},
        {"same prefix, shorter key", list, 3, key, 8, false, true},
        {"key absent", list, 1, key, 9, false, true},
        {"empty list", list, 0, key, 9, false, true},
        {"null empty list", nullptr, 0, key, 9, false, true},
        {"null non-empty list", nullptr, 3, key, 9, false, false},
        {"over-large list", list, size_t{1} << 59, key, 9, false, false},
        {"null key", list, 3, nullptr, 9, false, false},
        {"empty key", list, 3, key, 0, false, false},
        {"null key, empty list", list, 0, nullptr, 9, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_writer_direct_failed_requires_conversion(c.list, c.count, c.key, c.keyLength),
                  c.requiresConversion ? 1 : 0)
            << c.name;
        EXPECT_EQ(qm_core_writer_direct_failed_should_retain(c.list, c.count, c.key, c.keyLength),
                  c.shouldRetain ? 1 : 0)
            << c.name;
    }
}

TEST(WriterDirectScopes, KeyLengthLimitAndNullEntries) {
    uint8_t longKey[1025];
    std::memset(longKey, 'k', sizeof longKey);
    const QMCoreWriterByteSlice list[] = {{longKey, 1024}, {longKey, 1025}};
    EXPECT_EQ(qm_core_writer_direct_failed_requires_conversion(list, 2, longKey, 1024), 1)
        << "1024 bytes is allowed";
    EXPECT_EQ(qm_core_writer_direct_failed_requires_conversion(list, 2, longKey, 1025), 0)
        << "1025 bytes is not";
    EXPECT_EQ(qm_core_writer_direct_failed_should_retain(list, 2, longKey, 1025), 0);
    EXPECT_EQ(qm_core_writer_direct_failed_should_retain(list, 0, longKey, 1025), 0)
        << "a bad key is refused even for an empty list";

    // A null entry whose length matches never matches, and is never read.
    const QMCoreWriterByteSlice nullEntries[] = {{nullptr, 1}, {nullptr, 1}};
    const uint8_t one = 'x';
    EXPECT_EQ(qm_core_writer_direct_failed_requires_conversion(nullEntries, 2, &one, 1), 0);
    EXPECT_EQ(qm_core_writer_direct_failed_should_retain(nullEntries, 2, &one, 1), 1);
}

TEST(WriterTransferTags, Bt709AndBt2020ShareTheSdrCurve) {
    const uint32_t codes[] = {QM_CORE_WRITER_TRANSFER_OTHER, QM_CORE_WRITER_TRANSFER_BT709,
                              QM_CORE_WRITER_TRANSFER_BT2020, 3, 0xFFFFFFFFu};
    for (const uint32_t a : codes) {
        for (const uint32_t b : codes) {
            const bool sdr = (a == 1 || a == 2) && (b == 1 || b == 2);
            EXPECT_EQ(qm_core_writer_sdr_transfer_tags_equivalent(a, b), sdr ? 1 : 0) << a << " vs " << b;
        }
    }
}

TEST(WriterMovTail, OneToSevenStrayBytes) {
    struct Case {
        uint64_t size, expectedEnd;
        uint32_t tail;
    };
    const Case cases[] = {
        {1000, 1000, 0}, {1001, 1000, 1},    {1007, 1000, 7},    {1008, 1000, 0},
        {999, 1000, 0},  {0, UINT64_MAX, 0}, {UINT64_MAX, 0, 0}, {UINT64_MAX, UINT64_MAX - 7, 7},
        {7, 0, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_writer_completed_mov_tail_bytes(c.size, c.expectedEnd), c.tail)
            << c.size << " against " << c.expectedEnd;
    }
}

TEST(WriterHiddenAttempt, PreservedOnlyForAFailedNonPublicTakeWithFrames) {
    struct Case {
        bool outcome5, publicGrowing;
        uint64_t count;
        bool outcome4, preserve;
    };
    const Case cases[] = {
        {false, false, 1, true, true},  {false, false, UINT64_MAX, true, true},
        {true, false, 1, true, false},  {false, true, 1, true, false},
        {false, false, 0, true, false}, {false, false, 1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_writer_should_preserve_hidden(c.outcome5, c.publicGrowing, c.count, c.outcome4),
                  c.preserve ? 1 : 0)
            << c.outcome5 << c.publicGrowing << c.count << c.outcome4;
    }
}

TEST(WriterDropLatch, RequiredStreamingWritersTouchedByTheDrop) {
    struct Case {
        const char* name;
        uint32_t scope;
        bool dropping, required, streams, audio, hasAudio, latch;
    };
    const Case cases[] = {
        {"whole-device drop on a required live writer", 0, false, true, true, false, false, true},
        {"drop of another writer", 3, false, true, true, false, true, false},
        {"drop of this writer", 3, true, true, true, false, true, true},
        {"optional writer", 0, true, false, true, false, true, false},
        {"writer that does not stream", 0, true, true, false, false, true, false},
        {"audio-only drop, writer without audio", 0, true, true, true, true, false, false},
        {"audio-only drop, writer with audio", 0, false, true, true, true, true, true},
        {"audio-only drop of this writer with audio", 9, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_writer_drop_latches_streaming_master(c.scope, c.dropping, c.required, c.streams,
                                                               c.audio, c.hasAudio),
                  c.latch ? 1 : 0)
            << c.name;
    }
}

} // namespace
