#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

const QMUUID fixedID = *QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

std::vector<std::pair<std::int32_t, double>> entries(const AudioTrackConfig& track) {
    std::vector<std::pair<std::int32_t, double>> result;
    for (const AudioChannelMap& entry : track.map) {
        result.emplace_back(entry.inputChannel(), entry.gain());
    }
    return result;
}

} // namespace

TEST(AudioTrackConfig, Defaults) {
    const AudioTrackConfig track;
    EXPECT_FALSE(track.id.isNil());
    EXPECT_EQ(track.name, "Track");
    EXPECT_EQ(track.channels, 1);
    EXPECT_EQ(entries(track), (std::vector<std::pair<std::int32_t, double>>{{0, 1.0}}));
    EXPECT_EQ(track.languageCode, "");
    EXPECT_NE(AudioTrackConfig().id, AudioTrackConfig().id) << "each default track gets a fresh identifier";
}

TEST(AudioTrackConfig, InitialiserNormalisesChannelsAndMap) {
    using Entries = std::vector<std::pair<std::int32_t, double>>;
    struct Case {
        const char* what;
        std::int64_t channels;
        std::vector<AudioChannelMap> map;
        std::int32_t expectedChannels;
        Entries expected;
    };
    const Case cases[] = {
        {"four channels from one entry",
         4,
         {AudioChannelMap(3, 5)},
         4,
         {{3, 2.0}, {1, 1.0}, {2, 1.0}, {3, 1.0}}},
        {"no channels", 0, {}, 1, {{0, 1.0}}},
        {"negative channels", -5, {AudioChannelMap(7, 0.5)}, 1, {{7, 0.5}}},
        {"too many channels",
         12,
         {},
         8,
         {{0, 1.0}, {1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.0}, {6, 1.0}, {7, 1.0}}},
        {"extra entries dropped",
         2,
         {AudioChannelMap(4, 1), AudioChannelMap(5, 1), AudioChannelMap(6, 1)},
         2,
         {{4, 1.0}, {5, 1.0}}},
        {"entries are clamped and rounded",
         2,
         {AudioChannelMap(40, -1), AudioChannelMap(-3, std::numeric_limits<double>::quiet_NaN())},
         2,
         {{15, 0.0}, {0, 1.0}}},
        {"gain rounded to hundredths", 1, {AudioChannelMap(2, 0.125)}, 1, {{2, 0.13}}},
    };
    for (const Case& testCase : cases) {
        const AudioTrackConfig track(fixedID, "T", testCase.channels, testCase.map, "");
        EXPECT_EQ(track.channels, testCase.expectedChannels) << testCase.what;
        EXPECT_EQ(entries(track), testCase.expected) << testCase.what;
        EXPECT_EQ(track.map.size(), static_cast<std::size_t>(track.channels)) << testCase.what;
    }
}

TEST(AudioTrackConfig, InitialiserBoundsTheNameAndNormalisesTheLanguage) {
    const AudioTrackConfig track(fixedID, std::string(600, 'n'), 1, {}, "  pt_BR  ");
    EXPECT_EQ(track.id, fixedID);
    EXPECT_EQ(track.name, std::string(512, 'n'));
    EXPECT_EQ(track.languageCode, "pt-BR");
    const AudioTrackConfig invalidLanguage(fixedID, std::string("A\0B", 3), 1, {}, "english");
    EXPECT_EQ(invalidLanguage.name, "A");
    EXPECT_EQ(invalidLanguage.languageCode, "english") << "the initialiser does not validate";
    EXPECT_FALSE(RecordingAudioPolicy::isValidLanguageCode(invalidLanguage.languageCode));
}

TEST(AudioTrackConfig, DirectWritesDoNotRenormalise) {
    AudioTrackConfig track(fixedID, "T", 2);
    track.channels = 12;
    track.name = std::string(700, 'x');
    EXPECT_EQ(track.channels, 12);
    EXPECT_EQ(track.map.size(), 2u);
    EXPECT_EQ(track.name.size(), 700u);
}

TEST(AudioTrackConfig, ReadyMadeTracks) {
    const auto lookup = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    const AudioTrackConfig mono = AudioTrackConfig::defaultMono(lookup);
    EXPECT_EQ(mono.name, "<dest.audio.default_mono>");
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(entries(mono), (std::vector<std::pair<std::int32_t, double>>{{0, 1.0}}));
    EXPECT_EQ(mono.languageCode, "");
    const AudioTrackConfig stereo = AudioTrackConfig::stereoMix(lookup);
    EXPECT_EQ(stereo.name, "<dest.audio.default_stereo>");
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(entries(stereo), (std::vector<std::pair<std::int32_t, double>>{{0, 1.0}, {1, 1.0}}));
    EXPECT_NE(AudioTrackConfig::defaultMono(lookup).id, AudioTrackConfig::defaultMono(lookup).id);
    EXPECT_NE(AudioTrackConfig::stereoMix(lookup).id, stereo.id);
    // A name from the tables passes through the initialiser as well.
    const AudioTrackConfig bounded =
        AudioTrackConfig::defaultMono([](std::string_view) { return std::string(1000, 'm'); });
    EXPECT_EQ(bounded.name.size(), 512u);
}

TEST(AudioTrackConfig, EqualityAndHashCoverEveryField) {
    const AudioTrackConfig base(fixedID, "Boom", 2, {}, "en");
    std::vector<AudioTrackConfig> variants{base, base, base, base, base};
    variants[0].id = QMUUID::random();
    variants[1].name = "Lav";
    variants[2].channels = 3;
    variants[3].map[1] = AudioChannelMap(9, 1);
    variants[4].languageCode = "de";
    std::unordered_set<AudioTrackConfig> all{base};
    for (const AudioTrackConfig& variant : variants) {
        EXPECT_NE(variant, base);
        all.insert(variant);
    }
    EXPECT_EQ(all.size(), 6u);
    EXPECT_EQ(AudioTrackConfig(fixedID, "Boom", 2, {}, "en"), base);
    EXPECT_EQ(std::hash<AudioTrackConfig>{}(AudioTrackConfig(fixedID, "Boom", 2, {}, "en")),
              std::hash<AudioTrackConfig>{}(base));
}
