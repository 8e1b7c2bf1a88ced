#include <QMSettings/Audio/AudioChannelCountOption.h>
#include <QMSettings/Audio/AudioMonitorMode.h>
#include <QMSettings/Audio/AudioSampleBits.h>
#include <gtest/gtest.h>

TEST(AudioSampleBits, RawValuesLabelsAndRecordingWidth) {
    const struct {
        AudioSampleBits bits;
        std::int64_t raw;
        std::string label;
    } rows[] = {{AudioSampleBits::bits16, 16, "16-bit"},
                {AudioSampleBits::bits24, 24, "24-bit"},
                {AudioSampleBits::bits32, 32, "32-bit"}};
    const auto all = AudioSampleBits::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& row = rows[index];
        EXPECT_EQ(all[index], row.bits);
        EXPECT_EQ(AudioSampleBits::fromRawValue(row.raw), row.bits);
        EXPECT_EQ(row.bits.rawValue(), row.raw);
        EXPECT_EQ(row.bits.id(), row.raw);
        EXPECT_EQ(row.bits.displayLabel(), row.label);
        EXPECT_EQ(row.bits.normalizedForRecording(), AudioSampleBits::bits24)
            << "recordings are always 24-bit";
    }
    for (std::int64_t raw : {0, 8, 20, 23, 25, 64, -24}) {
        EXPECT_EQ(AudioSampleBits::fromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(AudioChannelCountOption, RawValuesAndLabels) {
    using O = AudioChannelCountOption;
    const struct {
        O option;
        std::int64_t raw;
        std::string label;
        std::string layout;
    } rows[] = {
        {O::mono, 1, "Mono (1)", "Mono"},
        {O::stereo, 2, "Stereo (2)", "Stereo \xC2\xB7 L/R"},
        {O::ch4, 4, "4 Channels", "Discrete 4ch"},
        {O::ch8, 8, "8 Channels", "Discrete 8ch"},
        {O::ch16, 16, "16 Channels", "Discrete 16ch"},
    };
    const auto all = O::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& row = rows[index];
        EXPECT_EQ(all[index], row.option);
        EXPECT_EQ(O::fromRawValue(row.raw), row.option);
        EXPECT_EQ(row.option.rawValue(), row.raw);
        EXPECT_EQ(row.option.id(), row.raw);
        EXPECT_EQ(row.option.displayLabel(), row.label);
        EXPECT_EQ(row.option.layoutLabel(), row.layout);
    }
    for (std::int64_t raw : {0, 3, 5, 6, 32, -1}) {
        EXPECT_EQ(O::fromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(AudioMonitorMode, RawValuesAndTheButtonCycle) {
    using M = AudioMonitorMode;
    const struct {
        M mode;
        std::int64_t raw;
        M next;
    } rows[] = {{M::muted, 0, M::always},
                {M::always, 1, M::recordOnly},
                {M::recordOnly, 2, M::standbyOnly},
                {M::standbyOnly, 3, M::muted}};
    for (const auto& row : rows) {
        EXPECT_EQ(M::fromRawValue(row.raw), row.mode);
        EXPECT_EQ(row.mode.rawValue(), row.raw);
        EXPECT_EQ(row.mode.next(), row.next);
    }
    EXPECT_EQ(M::fromRawValue(4), std::nullopt);
    EXPECT_EQ(M::fromRawValue(-1), std::nullopt);
}

TEST(AudioMonitorMode, ResolvesTheThreeFlagsByPrecedence) {
    using M = AudioMonitorMode;
    const struct {
        bool muted;
        bool recordOnly;
        bool standbyOnly;
        M expected;
    } rows[] = {
        {true, true, true, M::muted},         {true, false, false, M::muted},
        {false, true, true, M::recordOnly},   {false, true, false, M::recordOnly},
        {false, false, true, M::standbyOnly}, {false, false, false, M::always},
        {true, false, true, M::muted},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(M::resolve(row.muted, row.recordOnly, row.standbyOnly), row.expected)
            << row.muted << row.recordOnly << row.standbyOnly;
    }
}

TEST(AudioMonitorMode, OnlyFileIORunningCountsAsRecording) {
    using M = AudioMonitorMode;
    using S = DeviceIOState;
    for (S state : {S::idle, S::running, S::error, S::unknown, S::fileIORunning, S::fileIOError}) {
        const bool recording = state == S::fileIORunning;
        SCOPED_TRACE(state.rawValue());
        EXPECT_TRUE(M(M::muted).isEffectivelyMuted(state));
        EXPECT_FALSE(M(M::always).isEffectivelyMuted(state));
        EXPECT_EQ(M(M::recordOnly).isEffectivelyMuted(state), !recording);
        EXPECT_EQ(M(M::standbyOnly).isEffectivelyMuted(state), recording);
    }
}
