#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

AudioTrackConfig trackWithChannels(std::int64_t channels) {
    return AudioTrackConfig(QMUUID::random(), "Track", channels);
}

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += piece;
    }
    return text;
}

// Man, woman, girl, boy joined by zero-width joiners: one character of 25 UTF-8 bytes.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

} // namespace

TEST(RecordingAudioCodec, CasesLabelsBridgeValuesAndJSON) {
    ASSERT_EQ(RecordingAudioCodec::allCases().size(), 2u);
    const RecordingAudioCodec pcm = RecordingAudioCodec::allCases()[0];
    const RecordingAudioCodec aac = RecordingAudioCodec::allCases()[1];
    EXPECT_EQ(pcm, RecordingAudioCodec::linearPCM24);
    EXPECT_EQ(pcm.rawValue(), "lpcm24");
    EXPECT_EQ(pcm.id(), "lpcm24");
    EXPECT_EQ(pcm.displayLabel(), "Linear PCM \u00B7 24-bit");
    EXPECT_EQ(pcm.bridgeValue(), 0);
    EXPECT_EQ(aac.rawValue(), "aac");
    EXPECT_EQ(aac.displayLabel(), "AAC");
    EXPECT_EQ(aac.bridgeValue(), 1);
    for (RecordingAudioCodec codec : RecordingAudioCodec::allCases()) {
        EXPECT_EQ(fromJSON<RecordingAudioCodec>(toJSON(codec)), codec);
        EXPECT_EQ(RecordingAudioCodec::fromRawValue(codec.rawValue()), codec);
    }
    EXPECT_EQ(RecordingAudioCodec::fromRawValue("AAC"), std::nullopt);
    EXPECT_EQ(fromJSON<RecordingAudioCodec>(QMJSON("pcm")),
              QMUnexpected(RecordingAudioCodec::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<RecordingAudioCodec>(QMJSON(1)),
              QMUnexpected(RecordingAudioCodec::DecodeError::notAText));
}

TEST(RecordingAudioSampleRate, CasesLabelsAndJSON) {
    ASSERT_EQ(RecordingAudioSampleRate::allCases().size(), 2u);
    EXPECT_EQ(RecordingAudioSampleRate::allCases()[0].rawValue(), 44100);
    EXPECT_EQ(RecordingAudioSampleRate::allCases()[1].rawValue(), 48000);
    EXPECT_EQ(RecordingAudioSampleRate(RecordingAudioSampleRate::hz44100).displayLabel(), "44.1 kHz");
    EXPECT_EQ(RecordingAudioSampleRate(RecordingAudioSampleRate::hz48000).displayLabel(), "48.0 kHz");
    EXPECT_EQ(RecordingAudioSampleRate(RecordingAudioSampleRate::hz48000).id(), 48000);
    for (RecordingAudioSampleRate rate : RecordingAudioSampleRate::allCases()) {
        EXPECT_EQ(toJSON(rate), QMJSON(rate.rawValue()));
        EXPECT_EQ(fromJSON<RecordingAudioSampleRate>(toJSON(rate)), rate);
    }
    for (std::int64_t raw : {0, 32000, 96000, 44099, -48000}) {
        EXPECT_EQ(RecordingAudioSampleRate::fromRawValue(raw), std::nullopt) << raw;
    }
    EXPECT_EQ(fromJSON<RecordingAudioSampleRate>(QMJSON(96000)),
              QMUnexpected(RecordingAudioSampleRate::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<RecordingAudioSampleRate>(QMJSON("48000")),
              QMUnexpected(RecordingAudioSampleRate::DecodeError::notAnInteger));
    EXPECT_EQ(fromJSON<RecordingAudioSampleRate>(QMJSON(48000.5)),
              QMUnexpected(RecordingAudioSampleRate::DecodeError::notAnInteger));
}

TEST(RecordingAudioBitrate, CasesLabelsAndJSON) {
    const std::int32_t expected[] = {96, 128, 192, 256, 320};
    ASSERT_EQ(RecordingAudioBitrate::allCases().size(), std::size(expected));
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const RecordingAudioBitrate rate = RecordingAudioBitrate::allCases()[index];
        EXPECT_EQ(rate.rawValue(), expected[index]);
        EXPECT_EQ(rate.id(), expected[index]);
        EXPECT_EQ(rate.displayLabel(), std::to_string(expected[index]) + " kbps");
        EXPECT_EQ(RecordingAudioBitrate::fromRawValue(expected[index]), rate);
        EXPECT_EQ(fromJSON<RecordingAudioBitrate>(toJSON(rate)), rate);
    }
    for (std::int64_t raw : {0, 64, 100, 160, 384}) {
        EXPECT_EQ(RecordingAudioBitrate::fromRawValue(raw), std::nullopt) << raw;
    }
    EXPECT_EQ(fromJSON<RecordingAudioBitrate>(QMJSON(160)),
              QMUnexpected(RecordingAudioBitrate::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<RecordingAudioBitrate>(QMJSON::array()),
              QMUnexpected(RecordingAudioBitrate::DecodeError::notAnInteger));
}

TEST(RecordingAudioPolicy, Constants) {
    EXPECT_EQ(RecordingAudioPolicy::defaultCodec, RecordingAudioCodec::linearPCM24);
    EXPECT_EQ(RecordingAudioPolicy::defaultSampleRate, RecordingAudioSampleRate::hz48000);
    EXPECT_EQ(RecordingAudioPolicy::defaultAACBitrate, RecordingAudioBitrate::kbps256);
    EXPECT_EQ(RecordingAudioPolicy::maximumTrackNameCharacters, 512u);
    EXPECT_EQ(RecordingAudioPolicy::maximumTrackNameUTF8Bytes, 4096u);
    EXPECT_EQ(RecordingAudioPolicy::maximumLanguageCodeCharacters, 64u);
    EXPECT_EQ(RecordingAudioPolicy::maximumChannelsPerTrack, 8);
    EXPECT_EQ(RecordingAudioPolicy::maximumTrackCount, 32u);
    EXPECT_EQ(RecordingAudioPolicy::selectablePCMChannelCounts,
              (std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RecordingAudioPolicy, BoundedTrackNames) {
    struct Case {
        const char* what;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"short name", "Boom", "Boom"},
        {"empty", "", ""},
        {"600 ASCII letters keep 512", repeated("a", 600), repeated("a", 512)},
        {"2000 four-byte characters keep 512", repeated("\U0001F3A4", 2000), repeated("\U0001F3A4", 512)},
        {"200 family emoji keep 163 (4075 bytes)", repeated(family, 200), repeated(family, 163)},
        {"NUL in the middle", std::string("Left\0Right", 10), "Left"},
        {"NUL first", std::string("\0Right", 6), ""},
        {"combining marks stay with their letter", repeated("e\u0301", 600), repeated("e\u0301", 512)},
        {"ill-formed bytes become U+FFFD",
         "A\xFF"
         "B",
         "A\uFFFD"
         "B"},
        {"a lone CR LF pair is one character", repeated("\r\n", 513), repeated("\r\n", 512)},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(RecordingAudioPolicy::boundedTrackName(testCase.name), testCase.expected) << testCase.what;
    }
    EXPECT_EQ(RecordingAudioPolicy::boundedTrackName(repeated(family, 200)).size(), 4075u);
}

TEST(RecordingAudioPolicy, ValidTrackNames) {
    struct Case {
        const char* what;
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"plain", "Lav 1", true},
        {"512 letters", repeated("a", 512), true},
        {"513 letters", repeated("a", 513), false},
        {"512 four-byte characters", repeated("\U0001F3A4", 512), true},
        {"163 family emoji", repeated(family, 163), true},
        {"164 family emoji (4100 bytes)", repeated(family, 164), false},
        {"NUL", std::string("Left\0Right", 10), false},
        {"ill-formed UTF-8", "A\xC0\x80", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(RecordingAudioPolicy::isValidTrackName(testCase.name), testCase.valid) << testCase.what;
    }
}

TEST(RecordingAudioPolicy, LanguageCodes) {
    struct Case {
        std::string code;
        std::string normalized;
        bool valid;
    };
    const Case cases[] = {
        {"en", "en", true},
        {"EN", "EN", true},
        {"en-US", "en-US", true},
        {" de_CH ", "de-CH", true},
        {"zh-Hant-TW", "zh-Hant-TW", true},
        {"pt_BR\n", "pt-BR", true},
        {"\u3000ja\u00A0", "ja", true},
        {"", "", true},
        {"  \t\n", "", true},
        {"e", "e", false},
        {"engl", "engl", false},
        {"en-", "en-", false},
        {"en--US", "en--US", false},
        {"en-abcdefghi", "en-abcdefghi", false},
        {"en-abcdefgh", "en-abcdefgh", true},
        {"12", "12", false},
        {"en-419", "en-419", true},
        {"-en", "-en", false},
        {"e\u0301n", "e\u0301n", false},
        {"\u00E9n", "\u00E9n", false},
        {"en US", "en US", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(RecordingAudioPolicy::normalizedLanguageCode(testCase.code), testCase.normalized)
            << testCase.code;
        EXPECT_EQ(RecordingAudioPolicy::isValidLanguageCode(testCase.code), testCase.valid) << testCase.code;
    }
}

TEST(RecordingAudioPolicy, LanguageCodesAreCutTo64CharactersBeforeTheCheck) {
    // "en" and then a run of 8-letter pieces: 70 characters in all.
    const std::string longCode = "en" + repeated("-abcdefg", 8) + "-abcd";
    ASSERT_EQ(longCode.size(), 71u);
    EXPECT_EQ(RecordingAudioPolicy::normalizedLanguageCode(longCode), longCode.substr(0, 64));
    EXPECT_EQ(RecordingAudioPolicy::boundedLanguageCode(longCode), longCode.substr(0, 64));
    // Only the cut makes this code valid: its 65th character on are not letters.
    const std::string validOnlyWhenCut = "en" + repeated("-abcdefg", 7) + "-abcde" + "!!!!!!";
    ASSERT_EQ(validOnlyWhenCut.size(), 70u);
    EXPECT_TRUE(RecordingAudioPolicy::isValidLanguageCode(validOnlyWhenCut));
    EXPECT_TRUE(RecordingAudioPolicy::isValidLanguageCode(longCode));
    const std::string seventy = repeated("a", 70);
    EXPECT_EQ(RecordingAudioPolicy::boundedLanguageCode(seventy), repeated("a", 64));
    EXPECT_EQ(RecordingAudioPolicy::boundedLanguageCode(repeated("\u00E9", 70)), repeated("\u00E9", 64));
    EXPECT_EQ(RecordingAudioPolicy::boundedLanguageCode(" en "), " en ") << "bounding does not trim";
}

TEST(RecordingAudioPolicy, AACBitRatesByLayout) {
    const std::vector<AudioTrackConfig> none;
    const std::vector<AudioTrackConfig> twoStereo{trackWithChannels(2), trackWithChannels(2)};
    const std::vector<AudioTrackConfig> oneMono{trackWithChannels(1)};
    const std::vector<AudioTrackConfig> mixed{trackWithChannels(2), trackWithChannels(6)};
    for (RecordingAudioBitrate rate : RecordingAudioBitrate::allCases()) {
        const bool is320 = rate == RecordingAudioBitrate::kbps320;
        EXPECT_TRUE(RecordingAudioPolicy::aacBitrateIsSupported(rate, none));
        EXPECT_TRUE(RecordingAudioPolicy::aacBitrateIsSupported(rate, twoStereo));
        EXPECT_EQ(RecordingAudioPolicy::aacBitrateIsSupported(rate, oneMono), !is320);
        EXPECT_EQ(RecordingAudioPolicy::aacBitrateIsSupported(rate, mixed), !is320);
        EXPECT_EQ(RecordingAudioPolicy::normalizedAACBitrate(rate, oneMono),
                  is320 ? RecordingAudioBitrate(RecordingAudioBitrate::kbps256) : rate);
        EXPECT_EQ(RecordingAudioPolicy::normalizedAACBitrate(rate, twoStereo), rate);
    }
}

TEST(RecordingAudioPolicy, AACFallsBackToPCMForMoreThanTwoChannels) {
    const std::vector<AudioTrackConfig> sixChannels{trackWithChannels(6)};
    const std::vector<AudioTrackConfig> stereo{trackWithChannels(2), trackWithChannels(1)};
    EXPECT_EQ(RecordingAudioPolicy::normalizedCodec(RecordingAudioCodec::aac, sixChannels),
              RecordingAudioCodec::linearPCM24);
    EXPECT_EQ(RecordingAudioPolicy::normalizedCodec(RecordingAudioCodec::aac, stereo),
              RecordingAudioCodec::aac);
    EXPECT_EQ(RecordingAudioPolicy::normalizedCodec(RecordingAudioCodec::aac, {}), RecordingAudioCodec::aac);
    EXPECT_EQ(RecordingAudioPolicy::normalizedCodec(RecordingAudioCodec::linearPCM24, sixChannels),
              RecordingAudioCodec::linearPCM24);
    // A channel count written directly past the initialiser still counts.
    std::vector<AudioTrackConfig> tampered{trackWithChannels(2)};
    tampered[0].channels = 3;
    EXPECT_EQ(RecordingAudioPolicy::normalizedCodec(RecordingAudioCodec::aac, tampered),
              RecordingAudioCodec::linearPCM24);
}

TEST(RecordingAudioPolicy, MetadataSnapshots) {
    std::vector<AudioTrackConfig> tracks{trackWithChannels(2), trackWithChannels(2)};
    tracks[1].channels = 12;
    EXPECT_EQ(RecordingAudioPolicy::metadataSnapshot(tracks, RecordingAudioCodec::linearPCM24,
                                                     RecordingAudioSampleRate::hz48000,
                                                     RecordingAudioBitrate::kbps320),
              (RecordingAudioMetadataSnapshot{"lpcm24", 48000, 0, 2, 10}));
    tracks[1].channels = 0;
    EXPECT_EQ(RecordingAudioPolicy::metadataSnapshot(tracks, RecordingAudioCodec::aac,
                                                     RecordingAudioSampleRate::hz44100,
                                                     RecordingAudioBitrate::kbps192),
              (RecordingAudioMetadataSnapshot{"aac", 44100, 192, 2, 3}));
    EXPECT_EQ(RecordingAudioPolicy::metadataSnapshot({}, RecordingAudioCodec::aac,
                                                     RecordingAudioSampleRate::hz48000,
                                                     RecordingAudioBitrate::kbps256),
              (RecordingAudioMetadataSnapshot{"none", 0, 0, 0, 0}));
}
