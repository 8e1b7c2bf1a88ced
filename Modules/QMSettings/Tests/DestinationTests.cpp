#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/Destination.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

Destination makeDestination() {
    return Destination({.name = "A", .folderPath = "/Volumes/Media"});
}

AudioTrackConfig track(std::int64_t channels) {
    std::vector<AudioChannelMap> map;
    for (std::int64_t channel = 0; channel < channels; ++channel) {
        map.emplace_back(static_cast<std::int32_t>(channel), 1.0);
    }
    return AudioTrackConfig(QMUUID::random(), "T", channels, map);
}

NamingContext plainContext() {
    NamingContext context;
    context.dateCalendar.secondsFromGMT = 0;
    return context;
}

} // namespace

TEST(Destination, DefaultsOfANewDestination) {
    const Destination destination = makeDestination();
    EXPECT_EQ(destination.name, "A");
    EXPECT_EQ(destination.folderPath, "/Volumes/Media");
    EXPECT_FALSE(destination.folderBookmarkData.has_value());
    EXPECT_EQ(destination.preset, AVPreset::proResProxy);
    EXPECT_EQ(destination.nameFormat, NamingToken::defaultFormat());
    EXPECT_TRUE(destination.userSetupTokensByMode.empty());
    EXPECT_EQ(destination.filenameRule, DestinationFilenameRule::slateMode);
    EXPECT_FALSE(destination.fixedNameFormat.has_value());
    EXPECT_FALSE(destination.filenameUsesShortCameraClipID);
    EXPECT_FALSE(destination.eraseExisting);
    EXPECT_TRUE(destination.isEnabled);
    EXPECT_EQ(destination.rotation, VideoRotation::none);
    EXPECT_FALSE(destination.rotationSetByPortraitMode);
    EXPECT_FALSE(destination.deinterlace);
    EXPECT_FALSE(destination.burnInTimecode);
    EXPECT_FALSE(destination.burnInSourceName);
    EXPECT_EQ(destination.editWhileIngest, EditWhileIngest::none);
    EXPECT_EQ(destination.fileTypeOverride, FileTypeOverride::auto_);
    EXPECT_TRUE(destination.writeTC);
    EXPECT_FALSE(destination.writeCC);
    EXPECT_EQ(destination.autoSplit, AutoSplitInterval::off);
    EXPECT_EQ(destination.autoSplitCustomMinutes, 60);
    EXPECT_EQ(destination.classicDuration, 3600);
    EXPECT_TRUE(destination.classicCreateNewFileAtDuration);
    EXPECT_TRUE(destination.classicUpdateMovieDurationOnStop);
    EXPECT_FALSE(destination.classicLoop);
    EXPECT_FALSE(destination.loopRecording);
    EXPECT_EQ(destination.loopMinFreeGB, 50.0);
    EXPECT_FALSE(destination.postProcessEnabled);
    EXPECT_EQ(destination.postProcessScriptPath, "");
    EXPECT_FALSE(destination.postProcessScriptBookmarkData.has_value());
    EXPECT_EQ(destination.postProcessMoveToFolder, "");
    EXPECT_FALSE(destination.postProcessMoveToFolderBookmarkData.has_value());
    ASSERT_EQ(destination.audioTracks.size(), 1u);
    EXPECT_EQ(destination.audioTracks[0].name, AudioTrackConfig::defaultMonoNameKey);
    EXPECT_EQ(destination.audioTracks[0].channels, 1);
    EXPECT_EQ(destination.audioCodec, RecordingAudioCodec::linearPCM24);
    EXPECT_EQ(destination.audioSampleRate, RecordingAudioSampleRate::hz48000);
    EXPECT_EQ(destination.audioBitrate, RecordingAudioBitrate::kbps256);
    EXPECT_EQ(destination.colorSpace, VideoColorSpace::followInput);
    EXPECT_FALSE(destination.colorSpaceSetExplicitly);
    EXPECT_EQ(destination.recordResolution, RecordResolution::auto_);
    EXPECT_EQ(destination.h264Profile, H264Profile::highAuto);
    EXPECT_EQ(destination.bitrateMode, VideoBitrateMode::auto_);
    EXPECT_EQ(destination.manualBitrateMbps, 50);
    EXPECT_NE(destination.id, makeDestination().id);
}

TEST(Destination, DefaultTrackTakesTheOperatorsLanguageWhenPassed) {
    const auto localize = [](std::string_view) { return std::string("Mono"); };
    const Destination destination(
        {.name = "A", .folderPath = "/x", .audioTracks = {AudioTrackConfig::defaultMono(localize)}});
    ASSERT_EQ(destination.audioTracks.size(), 1u);
    EXPECT_EQ(destination.audioTracks[0].name, "Mono");
}

TEST(Destination, RefusedFieldsKeepTheirFixedValues) {
    Destination destination({.name = "A",
                             .folderPath = "/x",
                             .eraseExisting = true,
                             .fileTypeOverride = FileTypeOverride::mp4,
                             .writeCC = true});
    EXPECT_FALSE(destination.eraseExisting);
    EXPECT_EQ(destination.fileTypeOverride, FileTypeOverride::auto_);
    EXPECT_FALSE(destination.writeCC);

    for (FileTypeOverride type : FileTypeOverride::allCases()) {
        destination.fileTypeOverride = type;
        EXPECT_EQ(destination.fileTypeOverride.value(), FileTypeOverride::auto_) << type.rawValue();
    }
    destination.writeCC = true;
    EXPECT_FALSE(destination.writeCC.value());
    // A later write of eraseExisting is stored as given; only creation clears it.
    destination.eraseExisting = true;
    EXPECT_TRUE(destination.eraseExisting);
}

TEST(Destination, StablePublicFileModesDropAutomation) {
    struct Case {
        EditWhileIngest mode;
        AutoSplitInterval expectedSplit;
        bool expectedLoop;
        const char* expectedExtension;
    };
    const Case cases[] = {
        {EditWhileIngest::growingMXF, AutoSplitInterval::off, false, "mxf"},
        {EditWhileIngest::segmented, AutoSplitInterval::off, false, "mov"},
        {EditWhileIngest::classic, AutoSplitInterval::hr1, true, "mov"},
        {EditWhileIngest::none, AutoSplitInterval::hr1, true, "mov"},
        {EditWhileIngest::legacySegmented, AutoSplitInterval::hr1, true, "mov"},
    };
    for (const Case& c : cases) {
        const Destination destination({.name = "A",
                                       .folderPath = "/x",
                                       .editWhileIngest = c.mode,
                                       .autoSplit = AutoSplitInterval::hr1,
                                       .loopRecording = true});
        EXPECT_EQ(destination.autoSplit, c.expectedSplit) << c.mode.rawValue();
        EXPECT_EQ(destination.loopRecording, c.expectedLoop) << c.mode.rawValue();
        EXPECT_EQ(destination.recordingFileExtension(), c.expectedExtension) << c.mode.rawValue();
    }
}

TEST(Destination, LaterModeChangeKeepsAutomationUntilNormalised) {
    Destination destination(
        {.name = "A", .folderPath = "/x", .autoSplit = AutoSplitInterval::hr1, .loopRecording = true});
    destination.editWhileIngest = EditWhileIngest::growingMXF;
    EXPECT_EQ(destination.autoSplit, AutoSplitInterval::hr1);
    EXPECT_TRUE(destination.loopRecording);
    EXPECT_EQ(Destination::growingAutomationConflict(destination.editWhileIngest, destination.autoSplit,
                                                     destination.loopRecording),
              Destination::GrowingAutomationConflict::autoSplit);

    const Destination normalised = destination.normalizingGrowingAutomation();
    EXPECT_EQ(normalised.autoSplit, AutoSplitInterval::off);
    EXPECT_FALSE(normalised.loopRecording);
    EXPECT_EQ(normalised.id, destination.id);
    EXPECT_EQ(normalised.normalizingGrowingAutomation(), normalised);
    // The original is untouched.
    EXPECT_EQ(destination.autoSplit, AutoSplitInterval::hr1);

    const Destination plain = makeDestination();
    EXPECT_EQ(plain.normalizingGrowingAutomation(), plain);
}

TEST(Destination, StaticGrowingRulesForward) {
    EXPECT_EQ(Destination::normalizedAutomation(EditWhileIngest::growingMXF, AutoSplitInterval::hr1, true),
              (Destination::NormalizedAutomation{AutoSplitInterval::off, false}));
    EXPECT_EQ(Destination::normalizedAutomation(EditWhileIngest::none, AutoSplitInterval::hr1, true),
              (Destination::NormalizedAutomation{AutoSplitInterval::hr1, true}));
    EXPECT_EQ(
        Destination::growingAutomationConflict(EditWhileIngest::segmented, AutoSplitInterval::off, true),
        Destination::GrowingAutomationConflict::loopRecording);
    EXPECT_EQ(Destination::growingPostProcessConflict(EditWhileIngest::growingMXF, true, ""),
              Destination::GrowingPostProcessConflict::postProcessScript);
    EXPECT_EQ(Destination::growingPostProcessConflict(EditWhileIngest::growingMXF, true, "/out"),
              Destination::GrowingPostProcessConflict::moveFolder);
    EXPECT_EQ(Destination::growingPostProcessConflict(EditWhileIngest::none, true, "/out"), std::nullopt);
    EXPECT_EQ(Destination::growingPostProcessConflict(
                  EditWhileIngest::segmented, Destination::GrowingPostProcessConflict::moveFolder, false),
              std::nullopt);
    EXPECT_TRUE(Destination::isGrowingMoveFolderEngaged("/out"));
    EXPECT_FALSE(Destination::isGrowingMoveFolderEngaged(""));
}

TEST(Destination, ClassicTransportIsNeverOffered) {
    for (EditWhileIngest mode : EditWhileIngest::allCases()) {
        const Destination destination({.name = "A", .folderPath = "/x", .editWhileIngest = mode});
        EXPECT_FALSE(destination.classicPauseTransportAvailable()) << mode.rawValue();
        EXPECT_FALSE(destination.activeClassicBoundaryPolicy().has_value()) << mode.rawValue();
    }
}

TEST(Destination, NumbersAreClampedOrReplaced) {
    struct Case {
        std::int64_t minutes, expectedMinutes;
        std::int64_t duration, expectedDuration;
        std::int64_t mbps, expectedMbps;
    };
    const Case cases[] = {
        {0, 1, 30, 60, 0, 50},
        {-5, 1, 59, 60, 401, 50},
        {1, 1, 60, 60, 1, 1},
        {720, 720, 43'200, 43'200, 400, 400},
        {721, 720, 43'201, 43'200, -1, 50},
        {90, 90, 7200, 7200, 120, 120},
    };
    for (const Case& c : cases) {
        const Destination destination({.name = "A",
                                       .folderPath = "/x",
                                       .autoSplitCustomMinutes = c.minutes,
                                       .classicDuration = c.duration,
                                       .manualBitrateMbps = c.mbps});
        EXPECT_EQ(destination.autoSplitCustomMinutes, c.expectedMinutes) << c.minutes;
        EXPECT_EQ(destination.classicDuration, c.expectedDuration) << c.duration;
        EXPECT_EQ(destination.manualBitrateMbps, c.expectedMbps) << c.mbps;
    }
}

TEST(Destination, ClassicLoopWinsOverNewFile) {
    struct Case {
        bool createNewFile, loop, updateOnStop;
        bool expectedCreateNewFile;
    };
    const Case cases[] = {
        {true, true, true, false},
        {true, false, false, true},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        const Destination destination({.name = "A",
                                       .folderPath = "/x",
                                       .classicCreateNewFileAtDuration = c.createNewFile,
                                       .classicUpdateMovieDurationOnStop = c.updateOnStop,
                                       .classicLoop = c.loop});
        EXPECT_EQ(destination.classicCreateNewFileAtDuration, c.expectedCreateNewFile);
        EXPECT_EQ(destination.classicLoop, c.loop);
        EXPECT_EQ(destination.classicUpdateMovieDurationOnStop, c.updateOnStop);
    }
}

TEST(Destination, AudioCodecAndRateFollowTheTracks) {
    struct Case {
        const char* label;
        std::vector<std::int64_t> channels;
        RecordingAudioCodec codec;
        RecordingAudioBitrate bitrate;
        RecordingAudioCodec expectedCodec;
        RecordingAudioBitrate expectedBitrate;
    };
    const Case cases[] = {
        {"aac 6ch",
         {6},
         RecordingAudioCodec::aac,
         RecordingAudioBitrate::kbps320,
         RecordingAudioCodec::linearPCM24,
         RecordingAudioBitrate::kbps320},
        {"aac mono 320",
         {1},
         RecordingAudioCodec::aac,
         RecordingAudioBitrate::kbps320,
         RecordingAudioCodec::aac,
         RecordingAudioBitrate::kbps256},
        {"aac two stereo 320",
         {2, 2},
         RecordingAudioCodec::aac,
         RecordingAudioBitrate::kbps320,
         RecordingAudioCodec::aac,
         RecordingAudioBitrate::kbps320},
        {"pcm mono 320",
         {1},
         RecordingAudioCodec::linearPCM24,
         RecordingAudioBitrate::kbps320,
         RecordingAudioCodec::linearPCM24,
         RecordingAudioBitrate::kbps320},
    };
    for (const Case& c : cases) {
        std::vector<AudioTrackConfig> tracks;
        for (std::int64_t channels : c.channels) {
            tracks.push_back(track(channels));
        }
        const Destination destination({.name = "A",
                                       .folderPath = "/x",
                                       .audioTracks = tracks,
                                       .audioCodec = c.codec,
                                       .audioBitrate = c.bitrate});
        EXPECT_EQ(destination.audioCodec, c.expectedCodec) << c.label;
        EXPECT_EQ(destination.audioBitrate, c.expectedBitrate) << c.label;
        EXPECT_EQ(destination.audioTracks, tracks) << c.label;
    }
}

TEST(Destination, TrackCountIsNotLimitedHere) {
    std::vector<AudioTrackConfig> tracks(RecordingAudioPolicy::maximumTrackCount + 3, track(1));
    const Destination destination({.name = "A", .folderPath = "/x", .audioTracks = tracks});
    EXPECT_EQ(destination.audioTracks.size(), RecordingAudioPolicy::maximumTrackCount + 3);
}

TEST(Destination, ExtensionAndContainerLimits) {
    struct Case {
        AVPreset preset;
        const char* extension;
        bool drops;
    };
    const Case cases[] = {
        {AVPreset::h264High, "mp4", true},
        {AVPreset::h264Medium, "mp4", true},
        {AVPreset::hevcHigh, "mp4", true},
        {AVPreset::proRes422HQ, "mov", false},
        {AVPreset::dnxHR_HQ, "mov", false},
        {AVPreset::avcIntra100, "mov", false},
        {AVPreset::uncompressed8Bit422, "mov", false},
    };
    for (const Case& c : cases) {
        const Destination destination({.name = "A", .folderPath = "/x", .preset = c.preset});
        EXPECT_EQ(destination.recordingFileExtension(), c.extension) << c.preset.rawValue();
        EXPECT_EQ(destination.recordingContainerDropsSlateMetadataAndTimecode(), c.drops)
            << c.preset.rawValue();
    }
    // A growing MXF recording overrides even an H.264 preset's container.
    const Destination mxf({.name = "A",
                           .folderPath = "/x",
                           .preset = AVPreset::h264High,
                           .editWhileIngest = EditWhileIngest::growingMXF});
    EXPECT_EQ(mxf.recordingFileExtension(), "mxf");
    EXPECT_FALSE(mxf.recordingContainerDropsSlateMetadataAndTimecode());
}

TEST(Destination, FilenameBaseRendersNameFormatOnly) {
    const std::vector<NamingToken> format{NamingToken::literal("Take"), NamingToken::literal("_A")};
    const Destination destination({.name = "A",
                                   .folderPath = "/x",
                                   .nameFormat = format,
                                   .filenameRule = DestinationFilenameRule::fixed,
                                   .fixedNameFormat = std::vector<NamingToken>{NamingToken::literal("Fixed")},
                                   .filenameUsesShortCameraClipID = true});
    EXPECT_EQ(destination.filenameRenderPolicy(), (FilenameRenderPolicy{format, true}));
    EXPECT_EQ(destination.filenameBase(plainContext()),
              destination.filenameRenderPolicy().render(plainContext()));
    EXPECT_EQ(destination.filenameBase(plainContext()), "Take_A");
}

TEST(Destination, FilenameBaseFitsTheFileNameLimit) {
    struct Case {
        const char* label;
        std::string literal;
        AVPreset preset;
        std::size_t expectedBytes;
    };
    std::string twoByte;
    for (int i = 0; i < 300; ++i) {
        twoByte += "\xC3\xA9"; // é
    }
    // 255 bytes less ".mov" (or ".mp4") and the room kept for "_REH" and "_9999".
    const Case cases[] = {
        {"fits exactly", std::string(242, 'a'), AVPreset::proRes422, 242},
        {"one over", std::string(243, 'a'), AVPreset::proRes422, 242},
        {"short", "abc", AVPreset::proRes422, 3},
        {"two-byte characters stay whole", "a" + twoByte, AVPreset::proRes422, 241},
        {"mp4 extension", std::string(400, 'b'), AVPreset::h264High, 242},
    };
    for (const Case& c : cases) {
        const Destination destination({.name = "A",
                                       .folderPath = "/x",
                                       .preset = c.preset,
                                       .nameFormat = {NamingToken::literal(c.literal)}});
        const std::string base = destination.filenameBase(plainContext());
        EXPECT_EQ(base.size(), c.expectedBytes) << c.label;
        EXPECT_LE(base.size() + Destination::reservedSuffixBytes + 1 +
                      destination.recordingFileExtension().size(),
                  Destination::maximumFileNameBytes)
            << c.label;
        EXPECT_EQ(base, destination.filenameRenderPolicy().render(plainContext()).substr(0, base.size()))
            << c.label;
    }
}

namespace {

// What every file name base must be, whatever the template and values: valid UTF-8 with no control
// character (C0, DEL, C1, line or paragraph separator) and no path separator, neither empty nor "."
// nor "..", and short enough that the suffixes added at recording and the extension still fit.
void expectUsableFileNameBase(const std::string& base, const std::string& extension, const char* label) {
    EXPECT_FALSE(base.empty() || base == "." || base == "..") << label << ": " << base;
    EXPECT_LE(base.size() + std::string_view("_REH_9999.").size() + extension.size(),
              Destination::maximumFileNameBytes)
        << label;
    for (std::size_t offset = 0; offset < base.size();) {
        const auto lead = static_cast<unsigned char>(base[offset]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ASSERT_TRUE(lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4)) << label << " at " << offset;
        ASSERT_LE(offset + length, base.size()) << label << ": a character cut apart";
        char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t index = 1; index < length; ++index) {
            const auto next = static_cast<unsigned char>(base[offset + index]);
            ASSERT_EQ(next & 0xC0, 0x80) << label << " at " << offset;
            scalar = (scalar << 6) | (next & 0x3F);
        }
        EXPECT_FALSE(scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x2028 ||
                     scalar == 0x2029 || scalar == '/' || scalar == '\\')
            << label << ": U+" << std::hex << static_cast<std::uint32_t>(scalar);
        offset += length;
    }
}

} // namespace

TEST(Destination, FilenameBaseIsAlwaysAUsableFileName) {
    struct Case {
        const char* label;
        std::vector<NamingToken> format;
        std::string scene;
        std::string expected;
    };
    const std::vector<NamingToken> sceneOnly{NamingToken::scene()};
    const auto literal = [](std::string text) { return std::vector{NamingToken::literal(std::move(text))}; };
    std::string hangul; // 100 three-byte characters: 300 bytes, the limit falls inside one
    for (int i = 0; i < 100; ++i) {
        hangul += "\xEA\xB0\x80";
    }
    // 240 bytes, then an e with a combining acute (one character of three bytes) across the limit.
    const std::string accentAtCut = std::string(240, 'a') + "e\xCC\x81" + std::string(57, 'b');
    // One character longer than the whole limit: a letter carrying 200 combining marks.
    std::string oneHugeCharacter = "a";
    for (int i = 0; i < 200; ++i) {
        oneHugeCharacter += "\xCC\x81";
    }
    const Case cases[] = {
        {"CR LF is one character", sceneOnly, "12\r\nA", "12__A"},
        {"next line U+0085", sceneOnly, "a\302\205b", "a_b"},
        {"line separator U+2028", sceneOnly, "a\342\200\250b", "a_b"},
        {"paragraph separator U+2029", sceneOnly, "a\342\200\251b", "a_b"},
        {"delete", sceneOnly, "a\177b", "a_b"},
        {"scene ..", sceneOnly, "..", "Untitled_7"},
        {"empty scene", sceneOnly, "", "Untitled_7"},
        {"empty template", {}, "1", "Untitled_7"},
        {"literal .", literal("."), "1", "Untitled_7"},
        {"literal ..", literal(".."), "1", "Untitled_7"},
        {"literal slash", literal("a/b"), "1", "a-b"},
        {"literal parent folder", {NamingToken::literal("../"), NamingToken::scene()}, "1", "..-01"},
        {"literal backslash", literal("a\\b"), "1", "a-b"},
        {"literal control", literal("a\tb\x1B"), "1", "a_b_"},
        {"literal NUL", literal(std::string("a\0b", 3)), "1", "a_b"},
        {"ill-formed bytes", literal("a\xFF"), "1", "a\xEF\xBF\xBD"},
        {"300-byte scene", sceneOnly, hangul, hangul.substr(0, 240)},
        {"accent across the limit", sceneOnly, accentAtCut, std::string(240, 'a')},
        {"one character over the limit", sceneOnly, oneHugeCharacter, oneHugeCharacter.substr(0, 241)},
    };
    for (const Case& c : cases) {
        const Destination destination(
            {.name = "A", .folderPath = "/x", .preset = AVPreset::proRes422, .nameFormat = c.format});
        NamingContext context = plainContext();
        context.scene = c.scene;
        context.counter = 7;
        const std::string base = destination.filenameBase(context);
        EXPECT_EQ(base, c.expected) << c.label;
        expectUsableFileNameBase(base, destination.recordingFileExtension(), c.label);
    }
}

TEST(Destination, EqualityAndHashingCoverEveryField) {
    const Destination original = makeDestination();
    Destination copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(std::hash<Destination>{}(copy), std::hash<Destination>{}(original));

    copy.loopMinFreeGB = 50.5;
    EXPECT_NE(copy, original);

    Destination otherID = original;
    otherID.id = QMUUID::random();
    EXPECT_NE(otherID, original);

    Destination modes = original;
    modes.userSetupTokensByMode[SlateMode::drama] = {NamingToken::literal("D")};
    EXPECT_NE(modes, original);
    Destination modesAgain = original;
    modesAgain.userSetupTokensByMode[SlateMode::drama] = {NamingToken::literal("D")};
    EXPECT_EQ(modes, modesAgain);
    EXPECT_EQ(std::hash<Destination>{}(modes), std::hash<Destination>{}(modesAgain));

    Destination bookmark = original;
    bookmark.folderBookmarkData = Destination::Bytes{};
    EXPECT_NE(bookmark, original);

    // Writes the destination refuses leave it equal.
    Destination refused = original;
    refused.fileTypeOverride = FileTypeOverride::mxf;
    refused.writeCC = true;
    EXPECT_EQ(refused, original);

    std::unordered_set<std::size_t> hashes{std::hash<Destination>{}(original), std::hash<Destination>{}(copy),
                                           std::hash<Destination>{}(otherID), std::hash<Destination>{}(modes),
                                           std::hash<Destination>{}(bookmark)};
    EXPECT_EQ(hashes.size(), 5u);
}

TEST(DestinationFilenameRule, RawValuesAndJSON) {
    EXPECT_EQ(DestinationFilenameRule::allCases().size(), 2u);
    struct Case {
        DestinationFilenameRule rule;
        const char* raw;
    };
    for (const Case& c : {Case{DestinationFilenameRule::slateMode, "slateMode"},
                          Case{DestinationFilenameRule::fixed, "fixed"}}) {
        EXPECT_EQ(c.rule.rawValue(), c.raw);
        EXPECT_EQ(DestinationFilenameRule::fromRawValue(c.raw), c.rule);
        EXPECT_EQ(toJSON(c.rule), QMJSON(c.raw));
        EXPECT_EQ(fromJSON<DestinationFilenameRule>(toJSON(c.rule)).value(), c.rule);
    }
    EXPECT_EQ(DestinationFilenameRule::fromRawValue("Fixed"), std::nullopt);
    EXPECT_EQ(fromJSON<DestinationFilenameRule>(QMJSON("slate")).error(),
              DestinationFilenameRule::DecodeError::unknownRawValue);
    EXPECT_EQ(fromJSON<DestinationFilenameRule>(QMJSON(1)).error(),
              DestinationFilenameRule::DecodeError::notAText);
}
