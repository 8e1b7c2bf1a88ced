#include <QMSettings/Capture/UVCCaptureFormatState.h>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using Value = QMPropertyListValue;
using Dictionary = Value::Dictionary;
using Array = Value::Array;
using Selection = UVCCaptureFormatSelection;

Dictionary formatEntry(std::string id, std::int64_t minimumValue = 1, std::int64_t minimumScale = 60,
                       std::int64_t maximumValue = 1, std::int64_t maximumScale = 30) {
    return Dictionary{
        {"formatID", id},
        {"name", "1920x1080 " + id},
        {"width", 1920},
        {"height", 1080},
        {"mediaSubtype", 0x34323076}, // '420v'
        {"minimumFrameDurationValue", minimumValue},
        {"minimumFrameDurationTimescale", minimumScale},
        {"maximumFrameDurationValue", maximumValue},
        {"maximumFrameDurationTimescale", maximumScale},
    };
}

// What the engine bridge reports for a camera with one format and stereo 48 kHz audio.
Dictionary engineDictionary() {
    return Dictionary{
        {"selectedAutomatic", false},      {"selectedFormatID", "fmt-a"},
        {"selectedFrameDurationValue", 1}, {"selectedFrameDurationTimescale", 30},
        {"audioAvailable", true},          {"audioChannels", 2},
        {"audioSampleRate", 48000.0},      {"audioBitsPerSample", 24},
        {"continuityCamera", false},       {"fullRangeCapture", true},
        {"colorAuthorityResolved", true},  {"formats", Array{formatEntry("fmt-a")}},
    };
}

std::optional<UVCCaptureFormatState> read(const Dictionary& dictionary) {
    return UVCCaptureFormatState::fromBridgeValue(&dictionary);
}

Dictionary with(Dictionary dictionary, const std::string& key, Value value) {
    dictionary.insert_or_assign(key, std::move(value));
    return dictionary;
}

Dictionary without(Dictionary dictionary, const std::string& key) {
    dictionary.erase(key);
    return dictionary;
}

Dictionary withFormatField(const std::string& key, Value value) {
    return with(engineDictionary(), "formats", Array{with(formatEntry("fmt-a"), key, std::move(value))});
}

UVCCaptureFormatState::Format format(std::int64_t minimumValue, std::int32_t minimumScale,
                                     std::int64_t maximumValue, std::int32_t maximumScale) {
    return {"f", "F", 1, 1, 0, minimumValue, minimumScale, maximumValue, maximumScale};
}

AudioTrackConfig track(std::vector<AudioChannelMap> map) {
    return AudioTrackConfig{QMUUID(), "Track", static_cast<std::int32_t>(map.size()), std::move(map), ""};
}

} // namespace

TEST(UVCCaptureFormatState, ReadsAFullEngineDictionary) {
    const auto state = read(engineDictionary());
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->selected, (Selection{false, "fmt-a", 1, 30}));
    EXPECT_TRUE(state->audioAvailable);
    EXPECT_EQ(state->audioChannels, 2);
    EXPECT_EQ(state->audioSampleRate, 48000.0);
    EXPECT_EQ(state->audioBitsPerSample, 24);
    EXPECT_FALSE(state->isContinuityCamera);
    EXPECT_TRUE(state->fullRangeCapture);
    EXPECT_TRUE(state->observedFullRangeOutput());
    EXPECT_TRUE(state->colorAuthorityResolved);
    ASSERT_EQ(state->formats.size(), 1u);
    const UVCCaptureFormatState::Format expected{"fmt-a", "1920x1080 fmt-a", 1920, 1080, 0x34323076, 1, 60, 1,
                                                 30};
    EXPECT_EQ(state->formats[0], expected);
}

TEST(UVCCaptureFormatState, NoDictionaryNoState) {
    EXPECT_EQ(UVCCaptureFormatState::fromBridgeValue(nullptr), std::nullopt);
    EXPECT_EQ(read(Dictionary{}), std::nullopt);
}

TEST(UVCCaptureFormatState, EveryRequiredKeyMustBePresentWithItsKind) {
    for (const char* key : {"selectedAutomatic", "audioAvailable", "selectedFormatID",
                            "selectedFrameDurationValue", "selectedFrameDurationTimescale", "formats"}) {
        EXPECT_EQ(read(without(engineDictionary(), key)), std::nullopt) << "missing " << key;
    }
    const struct {
        const char* key;
        Value value;
    } wrongKinds[] = {
        {"selectedAutomatic", 1},
        {"audioAvailable", "yes"},
        {"selectedFormatID", 5},
        {"selectedFrameDurationValue", 1.5},
        {"selectedFrameDurationValue", true},
        {"selectedFrameDurationTimescale", std::int64_t{1} << 31},
        {"selectedFrameDurationTimescale", "30"},
        {"formats", Dictionary{}},
        {"formats", Array{Value(1)}},
    };
    for (const auto& row : wrongKinds) {
        EXPECT_EQ(read(with(engineDictionary(), row.key, row.value)), std::nullopt) << row.key;
    }
}

TEST(UVCCaptureFormatState, AutomaticSelectionIgnoresTheOtherSelectedValues) {
    auto dictionary = with(engineDictionary(), "selectedAutomatic", true);
    dictionary = with(dictionary, "selectedFormatID", "");
    dictionary = with(dictionary, "selectedFrameDurationValue", 0);
    dictionary = with(dictionary, "selectedFrameDurationTimescale", -5);
    const auto state = read(dictionary);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->selected, Selection::auto_());

    auto manual = with(dictionary, "selectedAutomatic", false);
    EXPECT_EQ(read(manual), std::nullopt) << "an empty format identifier without automatic";
    manual = with(with(engineDictionary(), "selectedFrameDurationValue", 0), "selectedAutomatic", false);
    EXPECT_EQ(read(manual), std::nullopt) << "a zero duration";
    manual = with(engineDictionary(), "selectedFrameDurationTimescale", 0);
    EXPECT_EQ(read(manual), std::nullopt) << "a zero time scale";
}

TEST(UVCCaptureFormatState, SelectedFormatNeedNotBeOffered) {
    const auto state = read(with(engineDictionary(), "selectedFormatID", "not-offered"));
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->selected.formatID, "not-offered");
    EXPECT_FALSE(state->permits(state->selected));
}

TEST(UVCCaptureFormatState, EmptyFormatListIsAState) {
    const auto state = read(with(engineDictionary(), "formats", Array{}));
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->formats.empty());
    EXPECT_FALSE(state->permits(Selection::auto_())) << "automatic needs at least one format";
}

TEST(UVCCaptureFormatState, AnInvalidOrDuplicateFormatMeansNoState) {
    EXPECT_EQ(read(with(engineDictionary(), "formats", Array{formatEntry("x"), formatEntry("x")})),
              std::nullopt)
        << "duplicate identifiers";
    const struct {
        const char* key;
        Value value;
    } rows[] = {
        {"formatID", ""},
        {"formatID", 3},
        {"name", ""},
        {"name", false},
        {"width", 0},
        {"width", -1920},
        {"width", 1920.5},
        {"width", "1920"},
        {"height", 0},
        {"mediaSubtype", true},
        {"mediaSubtype", -1},
        {"mediaSubtype", std::int64_t{1} << 32},
        {"minimumFrameDurationValue", 0},
        {"minimumFrameDurationTimescale", 0},
        {"minimumFrameDurationTimescale", std::int64_t{1} << 31},
        {"maximumFrameDurationValue", 0},
        {"maximumFrameDurationTimescale", -30},
        {"maximumFrameDurationTimescale", std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(read(withFormatField(row.key, row.value)), std::nullopt) << row.key;
    }
    for (const char* key :
         {"formatID", "name", "width", "height", "mediaSubtype", "minimumFrameDurationValue",
          "minimumFrameDurationTimescale", "maximumFrameDurationValue", "maximumFrameDurationTimescale"}) {
        EXPECT_EQ(read(with(engineDictionary(), "formats", Array{without(formatEntry("fmt-a"), key)})),
                  std::nullopt)
            << "missing " << key;
    }
    EXPECT_EQ(read(with(engineDictionary(), "formats", Array{formatEntry("f", 1, 30, 1, 60)})), std::nullopt)
        << "a maximum of 1/60 below a minimum of 1/30";
}

TEST(UVCCaptureFormatState, WholeValuedNumbersCountAsIntegers) {
    const auto state = read(withFormatField("width", 1920.0));
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->formats[0].width, 1920);
    EXPECT_TRUE(read(withFormatField("mediaSubtype", 4294967295.0)).has_value());
    EXPECT_EQ(read(withFormatField("mediaSubtype", 4294967296.0)), std::nullopt);
}

TEST(UVCCaptureFormatState, OptionalAudioFactsOutOfRangeAreAbsent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* key;
        Value value;
    } rows[] = {
        {"audioSampleRate", 0.0},      {"audioSampleRate", -48000.0}, {"audioSampleRate", nan},
        {"audioSampleRate", infinity}, {"audioSampleRate", true},     {"audioSampleRate", "48000"},
        {"audioChannels", 0},          {"audioChannels", -2},         {"audioChannels", 2.5},
        {"audioChannels", true},       {"audioBitsPerSample", 0},     {"audioBitsPerSample", "24"},
    };
    for (const auto& row : rows) {
        const auto state = read(with(engineDictionary(), row.key, row.value));
        ASSERT_TRUE(state.has_value()) << row.key << ": the state is still built";
        if (std::string_view(row.key) == "audioSampleRate") {
            EXPECT_EQ(state->audioSampleRate, std::nullopt);
        } else if (std::string_view(row.key) == "audioChannels") {
            EXPECT_EQ(state->audioChannels, std::nullopt);
        } else {
            EXPECT_EQ(state->audioBitsPerSample, std::nullopt);
        }
    }
    const auto integerRate = read(with(engineDictionary(), "audioSampleRate", 44100));
    ASSERT_TRUE(integerRate.has_value());
    EXPECT_EQ(integerRate->audioSampleRate, 44100.0) << "any non-Boolean number is a rate";

    auto bare = engineDictionary();
    for (const char* key : {"audioChannels", "audioSampleRate", "audioBitsPerSample", "continuityCamera",
                            "fullRangeCapture", "colorAuthorityResolved"}) {
        bare.erase(key);
    }
    const auto state = read(bare);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->audioChannels, std::nullopt);
    EXPECT_EQ(state->audioSampleRate, std::nullopt);
    EXPECT_EQ(state->audioBitsPerSample, std::nullopt);
    EXPECT_FALSE(state->isContinuityCamera);
    EXPECT_FALSE(state->fullRangeCapture);
    EXPECT_FALSE(state->colorAuthorityResolved);
    const auto flagsAsNumbers =
        read(with(with(engineDictionary(), "fullRangeCapture", 1), "continuityCamera", true));
    ASSERT_TRUE(flagsAsNumbers.has_value());
    EXPECT_FALSE(flagsAsNumbers->fullRangeCapture) << "a number is not a flag";
    EXPECT_TRUE(flagsAsNumbers->isContinuityCamera);
}

TEST(UVCCaptureFormatState, FormatPermitsDurationsWithinItsRangeExactly) {
    // Minimum duration 1/60, maximum 1/30.
    const auto f = format(1, 60, 1, 30);
    const struct {
        std::int64_t value;
        std::int32_t scale;
        bool permitted;
    } rows[] = {
        {1, 50, true},  {1, 30, true},  {1001, 60000, true}, {1, 60, true},
        {2, 120, true}, {1, 61, false}, {1, 29, false},      {1001, 30000, false},
        {0, 30, false}, {1, 0, false},  {-1, -30, false},    {INT64_MAX, INT32_MAX, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(f.permits(Selection{false, "f", row.value, row.scale}), row.permitted)
            << row.value << "/" << row.scale;
    }
    EXPECT_FALSE(f.permits(Selection{true, "f", 1, 30})) << "automatic";
    EXPECT_FALSE(f.permits(Selection{false, "g", 1, 30})) << "another format";
}

TEST(UVCCaptureFormatState, DurationComparisonsDoNotOverflow) {
    // The products exceed 64 bits: 2^62 * 2^30.
    const std::int64_t huge = std::int64_t{1} << 62;
    const std::int32_t scale = 1 << 30;
    const auto f = format(huge, scale, huge, scale);
    EXPECT_TRUE(f.permits(Selection{false, "f", huge, scale}));
    const std::int64_t seconds = std::int64_t{1} << 32; // 2^62 / 2^30
    EXPECT_TRUE(f.permits(Selection{false, "f", seconds, 1}));
    EXPECT_FALSE(f.permits(Selection{false, "f", huge - 1, scale}));
    EXPECT_FALSE(f.permits(Selection{false, "f", seconds + 1, 1}));
}

TEST(UVCCaptureFormatState, DefaultSelectionIsTheHighestFrameRate) {
    const UVCCaptureFormatState::Format f{"fmt", "F", 1280, 720, 0, 1001, 60000, 1, 15};
    EXPECT_EQ(f.defaultSelection(), (Selection{false, "fmt", 1001, 60000}));
    EXPECT_TRUE(f.permits(f.defaultSelection()));
}

TEST(UVCCaptureFormatState, StatePermitsAutomaticOnlyWithFormats) {
    UVCCaptureFormatState state;
    EXPECT_FALSE(state.permits(Selection::auto_()));
    state.formats = {format(1, 60, 1, 30)};
    EXPECT_TRUE(state.permits(Selection::auto_()));
    EXPECT_TRUE(state.permits(Selection{false, "f", 1, 30}));
    EXPECT_FALSE(state.permits(Selection{false, "f", 1, 10}));
    EXPECT_FALSE(state.permits(Selection{false, "other", 1, 30}));
}

TEST(UVCCaptureFormatState, RecordingTracks) {
    using Error = UVCCaptureFormatState::RecordingAudioError;
    const std::vector<AudioTrackConfig> stereo{track({AudioChannelMap(0, 1), AudioChannelMap(1, 1)})};
    const std::vector<AudioTrackConfig> reachesChannel15{track({AudioChannelMap(40, 1)})};

    UVCCaptureFormatState noAudio;
    noAudio.audioAvailable = false;
    EXPECT_EQ(noAudio.recordingTracks(reachesChannel15).value(), std::vector<AudioTrackConfig>{})
        << "no audio recorded, whatever the tracks map";

    UVCCaptureFormatState state = *read(engineDictionary());
    EXPECT_EQ(state.recordingTracks({}).value(), std::vector<AudioTrackConfig>{});
    EXPECT_EQ(state.recordingTracks(stereo).value(), stereo);
    EXPECT_EQ(state.recordingTracks(reachesChannel15).error(), Error::unsupportedMapping);
    EXPECT_EQ(state.recordingTracks({track({AudioChannelMap(0, 1)}), track({AudioChannelMap(2, 1)})}).error(),
              Error::unsupportedMapping)
        << "channel 2 of a two-channel device";

    UVCCaptureFormatState unobserved = state;
    unobserved.audioChannels.reset();
    EXPECT_EQ(unobserved.recordingTracks(stereo).error(), Error::observationUnavailable);
    unobserved = state;
    unobserved.audioSampleRate.reset();
    EXPECT_EQ(unobserved.recordingTracks(stereo).error(), Error::observationUnavailable);
}

TEST(UVCCaptureFormatState, EqualityAndHashingCoverEveryField) {
    const UVCCaptureFormatState base = *read(engineDictionary());
    std::vector<UVCCaptureFormatState> variants(10, base);
    variants[1].selected.frameDurationTimescale = 60;
    variants[2].audioAvailable = false;
    variants[3].audioChannels.reset();
    variants[4].audioSampleRate = 44100.0;
    variants[5].audioBitsPerSample = 16;
    variants[6].isContinuityCamera = true;
    variants[7].fullRangeCapture = false;
    variants[8].colorAuthorityResolved = false;
    variants[9].formats[0].mediaSubtype = 1;
    std::unordered_set<UVCCaptureFormatState> set(variants.begin(), variants.end());
    set.insert(base);
    EXPECT_EQ(set.size(), variants.size());
    for (std::size_t index = 1; index < variants.size(); ++index) {
        EXPECT_NE(variants[index], base) << index;
    }
}
