#include <RulesCore/qm_core.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

template <std::size_t Size> void setText(char (&field)[Size], std::string_view text) {
    std::memset(field, 0, Size);
    std::memcpy(field, text.data(), text.size() < Size ? text.size() : Size);
}

QMCoreRecordingFailureFacts sampleFacts() {
    QMCoreRecordingFailureFacts facts{};
    facts.stage = QM_CORE_RECORDING_STAGE_ENCODE;
    facts.disposition = 1;
    facts.pixelPath = QM_CORE_WRITER_PATH_DIRECT_V210;
    facts.resizePath = 0;
    facts.errorPresent = 1;
    facts.errorCode = -12345;
    facts.failureOrdinal = 3;
    facts.pixelFormat = 0x32767579;
    facts.codecFourCC = 0x61706368;
    facts.outputWidth = 1920;
    facts.outputHeight = 1080;
    facts.sourceWidth = 3840;
    facts.sourceHeight = 2160;
    facts.frameRate = 23.976023976;
    facts.videoFramesAppended = 1234;
    facts.growing = 1;
    facts.signalSource = QM_CORE_RECORDING_COLOR_EVIDENCE_LAST_ENCODED;
    setText(facts.errorDomain, "OSStatusDomain");
    setText(facts.osVersion, "Debian 12 (bookworm)");
    setText(facts.hardwareModel, "Workstation7,1");
    setText(facts.codecPlugin, "CodecPack:2.1");
    setText(facts.cause, "driver 17.0.1");
    setText(facts.detail, "Thunderbolt");
    setText(facts.expectedPrimaries, "ITU_R_709_2");
    setText(facts.expectedTransfer, "ITU_R_709_2");
    setText(facts.expectedMatrix, "ITU_R_709_2");
    setText(facts.observedTransfer, "ITU_R_709_2");
    return facts;
}

// The rendered line; checks the record's own invariants on the way.
std::string lineOf(const QMCoreRecordingFailureFacts& facts) {
    QMCoreRecordingFailureLine output;
    std::memset(&output, 0xAA, sizeof output);
    EXPECT_EQ(qm_core_recording_failure_line(&facts, &output), 1);
    EXPECT_LE(output.length, 2047u);
    const std::string line(output.text, output.length);
    for (std::size_t i = output.length; i < sizeof output.text; ++i) {
        if (output.text[i] != 0) {
            ADD_FAILURE() << "byte " << i << " after the line is not zero";
            break;
        }
    }
    return line;
}

// The value of one key, up to the next space-separated key (values such as "Growing MOV" hold spaces,
// so the caller names the key that follows).
std::string valueOf(const std::string& line, const std::string& key, const std::string& nextKey) {
    const std::size_t start = line.find(" " + key);
    if (start == std::string::npos) {
        return "<missing>";
    }
    const std::size_t valueStart = start + 1 + key.size();
    const std::size_t end = nextKey.empty() ? line.size() : line.find(" " + nextKey, valueStart);
    return line.substr(valueStart, end - valueStart);
}

TEST(RecordingFailureLine, WholeLineInItsFixedGrammar) {
    EXPECT_EQ(
        lineOf(sampleFacts()),
        "[QM_RECORDING_CAUSE] disposition=encode path=direct-v210 domain=OSStatusDomain code=-12345 streak=3 "
        "cv=32767579 codec=61706368 output=1920x1080 source=3840x2160 fps=23.976 appended=1234 "
        "mode=Growing MOV expected=ITU_R_709_2/ITU_R_709_2/ITU_R_709_2 observed=unknown/ITU_R_709_2/unknown "
        "colorEvidence=last-encoded macOS=Debian 12 (bookworm) model=Workstation7,1 PVF=CodecPack:2.1 "
        "AJA=driver 17.0.1 connection=Thunderbolt");
}

TEST(RecordingFailureLine, EmptyRecordWritesUnknownsAndZeros) {
    const QMCoreRecordingFailureFacts facts{};
    EXPECT_EQ(lineOf(facts),
              "[QM_RECORDING_CAUSE] disposition=unknown path=unknown domain=unknown code=unknown "
              "streak=0 cv=00000000 codec=00000000 output=0x0 source=0x0 fps=0.000 appended=0 "
              "mode=None expected=unknown/unknown/unknown observed=unknown/unknown/unknown "
              "colorEvidence=unknown macOS=unknown model=unknown PVF=unknown AJA=unknown "
              "connection=unknown");
}

TEST(RecordingFailureLine, DispositionFromStageElseOperation) {
    struct Case {
        uint32_t stage, operation;
        const char* disposition;
    };
    const Case cases[] = {
        {1, 6, "start"},
        {2, 0, "conversionTransfer"},
        {3, 0, "resize"},
        {4, 0, "encode"},
        {5, 0, "append"},
        {6, 0, "finalize"},
        {7, 3, "publish"},
        {0, 1, "append"},
        {0, 2, "conversionTransfer"},
        {0, 3, "resize"},
        {0, 4, "conversionTransfer"},
        {0, 5, "conversionTransfer"},
        {0, 6, "unknown"},
        {0, 7, "append"},
        {0, 0, "unknown"},
        {0, 8, "unknown"},
        {8, 0, "unknown"},
        {8, 1, "append"},
        {0xFFFFFFFF, 5, "conversionTransfer"},
    };
    for (const auto& c : cases) {
        QMCoreRecordingFailureFacts facts = sampleFacts();
        facts.stage = c.stage;
        facts.disposition = c.operation;
        const std::string line = lineOf(facts);
        EXPECT_EQ(line.substr(0, line.find(" path=")),
                  std::string("[QM_RECORDING_CAUSE] disposition=") + c.disposition)
            << "stage " << c.stage << ", operation " << c.operation;
    }
}

TEST(RecordingFailureLine, PathNamesWithAndWithoutResize) {
    struct Case {
        uint32_t path, resize;
        const char* name;
    };
    const Case cases[] = {
        {1, 0, "vt"},
        {2, 0, "direct-v210"},
        {3, 0, "metal"},
        {0, 0, "unknown"},
        {4, 0, "unknown"},
        {1, 1, "vt-resize"},
        {3, 1, "metal-wide-vt-resize"},
        {2, 1, "resize-exhausted"},
        {0, 7, "resize-exhausted"},
        {3, 0xFFFFFFFF, "metal-wide-vt-resize"},
    };
    for (const auto& c : cases) {
        QMCoreRecordingFailureFacts facts = sampleFacts();
        facts.pixelPath = c.path;
        facts.resizePath = c.resize;
        EXPECT_EQ(valueOf(lineOf(facts), "path=", "domain="), c.name)
            << "path " << c.path << " resize " << c.resize;
    }
}

TEST(RecordingFailureLine, NumbersAndCodes) {
    QMCoreRecordingFailureFacts facts = sampleFacts();
    facts.errorCode = std::numeric_limits<int64_t>::min();
    facts.failureOrdinal = 4294967295u;
    facts.pixelFormat = 0;
    facts.codecFourCC = 0xABCDEF01;
    facts.outputWidth = 4294967295u;
    facts.sourceHeight = 7;
    facts.videoFramesAppended = 18446744073709551615ull;
    facts.growing = 2;
    std::string line = lineOf(facts);
    EXPECT_EQ(valueOf(line, "code=", "streak="), "-9223372036854775808");
    EXPECT_EQ(valueOf(line, "streak=", "cv="), "4294967295");
    EXPECT_EQ(valueOf(line, "cv=", "codec="), "00000000");
    EXPECT_EQ(valueOf(line, "codec=", "output="), "abcdef01");
    EXPECT_EQ(valueOf(line, "output=", "source="), "4294967295x1080");
    EXPECT_EQ(valueOf(line, "source=", "fps="), "3840x7");
    EXPECT_EQ(valueOf(line, "appended=", "mode="), "18446744073709551615");
    EXPECT_EQ(valueOf(line, "mode=", "expected="), "Growing MOV");

    facts.errorPresent = 0;
    facts.errorCode = 42;
    EXPECT_EQ(valueOf(lineOf(facts), "code=", "streak="), "unknown")
        << "a code without an error is not shown";
    facts.errorPresent = 1;
    facts.errorCode = 0;
    EXPECT_EQ(valueOf(lineOf(facts), "code=", "streak="), "0");

    const std::pair<uint32_t, const char*> evidence[] = {
        {0, "unknown"}, {1, "input"}, {2, "last-encoded"}, {3, "unknown"}};
    for (const auto& [code, name] : evidence) {
        facts.signalSource = code;
        EXPECT_EQ(valueOf(lineOf(facts), "colorEvidence=", "macOS="), name) << code;
    }
}

TEST(RecordingFailureLine, FrameRateWithThreeDecimalsRoundedToEven) {
    struct Case {
        double fps;
        const char* text;
    };
    const Case cases[] = {
        {23.976023976, "23.976"},
        {59.94, "59.940"},
        {0.0625, "0.062"}, // an exact tie goes to the even thousandth
        {0.1875, "0.188"},
        {0.0005, "0.001"}, // stored just above the tie: the exact binary value decides
        {29.97002997, "29.970"},
        {25.0, "25.000"},
        {0.0, "0.000"},
        {-0.0, "-0.000"},
        {-23.976, "-23.976"},
        {1e300,
         "100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137508044"
         "786404370444383288387817694252323536043057564479218478670698284838720092657580373783023379478809"
         "005936895323497079994508111903896764088007465274278014249457925878882005684283811566947219638686"
         "5459400540160.000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::denorm_min(), "0.000"},
        {9007199254740993.0, "9007199254740992.000"},
    };
    for (const auto& c : cases) {
        QMCoreRecordingFailureFacts facts = sampleFacts();
        facts.frameRate = c.fps;
        EXPECT_EQ(valueOf(lineOf(facts), "fps=", "appended="), c.text) << c.fps;
    }
}

// The C library prints the exact binary value rounded half to even, as the line must; compare the two
// over many stored values, ties included.
TEST(RecordingFailureLine, FrameRateMatchesExactDecimalRounding) {
    std::mt19937_64 random(20240611);
    QMCoreRecordingFailureFacts facts = sampleFacts();
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        switch (i % 4) {
        case 0: { // any finite bit pattern
            const uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) {
                continue;
            }
            break;
        }
        case 1:
            value = std::ldexp(static_cast<double>(random() % 100000), -(static_cast<int>(random() % 12)));
            break;
        case 2:
            value = static_cast<double>(random() % 240000) / 1000.0;
            break;
        default:
            value = (static_cast<double>(random() % 2000000) + 0.5) / 1000.0;
            break;
        }
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.3f", value);
        facts.frameRate = value;
        ASSERT_EQ(valueOf(lineOf(facts), "fps=", "appended="), expected) << i;
    }
}

TEST(RecordingFailureLine, TextValuesAreStrictUtf8OnOneLine) {
    struct Case {
        const char* name;
        std::string_view bytes;
        const char* value;
    };
    const Case cases[] = {
        {"plain", "OSStatusDomain", "OSStatusDomain"},
        {"tab, line feed and carriage return become spaces", "a\tb\nc\rd", "a b c d"},
        {"multi-byte text is kept", "Ger\xC3\xA4usch \xE2\x82\xAC \xF0\x9F\x8E\xAC",
         "Ger\xC3\xA4usch \xE2\x82\xAC \xF0\x9F\x8E\xAC"},
        {"empty", "", "unknown"},
        {"a lone 0xFF", "\xFF", "unknown"},
        {"a stray continuation byte", "ab\x80", "unknown"},
        {"overlong slash", "\xC0\xAF", "unknown"},
        {"overlong three-byte form", "\xE0\x80\xAF", "unknown"},
        {"surrogate", "\xED\xA0\x80", "unknown"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "unknown"},
        {"cut short", "ab\xE2\x82", "unknown"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"text ends at the first zero byte", std::string_view("ab\0\xFF", 4), "ab"},
    };
    for (const auto& c : cases) {
        QMCoreRecordingFailureFacts facts = sampleFacts();
        setText(facts.errorDomain, c.bytes);
        EXPECT_EQ(valueOf(lineOf(facts), "domain=", "code="), c.value) << c.name;
    }
}

TEST(RecordingFailureLine, EveryTextFieldIsRendered) {
    QMCoreRecordingFailureFacts facts = sampleFacts();
    setText(facts.expectedPrimaries, "EP");
    setText(facts.expectedTransfer, "ET");
    setText(facts.expectedMatrix, "EM");
    setText(facts.observedPrimaries, "OP");
    setText(facts.observedTransfer, "");
    setText(facts.observedMatrix, "OM");
    setText(facts.hardwareModel, "Model\tX");
    const std::string line = lineOf(facts);
    EXPECT_EQ(valueOf(line, "expected=", "observed="), "EP/ET/EM");
    EXPECT_EQ(valueOf(line, "observed=", "colorEvidence="), "OP/unknown/OM");
    EXPECT_EQ(valueOf(line, "macOS=", "model="), "Debian 12 (bookworm)");
    EXPECT_EQ(valueOf(line, "model=", "PVF="), "Model X");
    EXPECT_EQ(valueOf(line, "PVF=", "AJA="), "CodecPack:2.1");
    EXPECT_EQ(valueOf(line, "AJA=", "connection="), "driver 17.0.1");
    EXPECT_EQ(valueOf(line, "connection=", ""), "Thunderbolt") << "nothing follows the connection";
}

TEST(RecordingFailureLine, FullFieldsWithoutZeroBytesStayWithinTheirSizes) {
    QMCoreRecordingFailureFacts facts = sampleFacts();
    // Fill every text with its full size and no terminator; the next field starts with a marker that
    // must not leak into the previous value.
    auto fill = [](auto& field, char c) { std::memset(field, c, sizeof field); };
    fill(facts.errorDomain, 'd');
    fill(facts.osVersion, 'o');
    fill(facts.hardwareModel, 'm');
    fill(facts.codecPlugin, 'p');
    fill(facts.cause, 'a');
    fill(facts.detail, 'c');
    fill(facts.expectedPrimaries, 'E');
    fill(facts.expectedTransfer, 'F');
    fill(facts.expectedMatrix, 'G');
    fill(facts.observedPrimaries, 'O');
    fill(facts.observedTransfer, 'P');
    fill(facts.observedMatrix, 'Q');
    facts.frameRate = std::numeric_limits<double>::max();
    facts.errorCode = std::numeric_limits<int64_t>::min();
    facts.failureOrdinal = 4294967295u;
    facts.videoFramesAppended = 18446744073709551615ull;
    facts.stage = 2;
    facts.resizePath = 1;
    facts.pixelPath = 3;
    const std::string line = lineOf(facts);
    EXPECT_LE(line.size(), 2047u);
    EXPECT_EQ(valueOf(line, "domain=", "code="), std::string(96, 'd'));
    EXPECT_EQ(valueOf(line, "macOS=", "model="), std::string(96, 'o'));
    EXPECT_EQ(valueOf(line, "model=", "PVF="), std::string(32, 'm'));
    EXPECT_EQ(valueOf(line, "PVF=", "AJA="), std::string(48, 'p'));
    EXPECT_EQ(valueOf(line, "AJA=", "connection="), std::string(96, 'a'));
    EXPECT_EQ(valueOf(line, "connection=", ""), std::string(32, 'c'));
    EXPECT_EQ(valueOf(line, "expected=", "observed="),
              std::string(48, 'E') + "/" + std::string(48, 'F') + "/" + std::string(48, 'G'));
    EXPECT_EQ(valueOf(line, "observed=", "colorEvidence="),
              std::string(48, 'O') + "/" + std::string(48, 'P') + "/" + std::string(48, 'Q'));
}

TEST(RecordingFailureLine, RefusesNullPointersWithoutWriting) {
    const QMCoreRecordingFailureFacts facts = sampleFacts();
    QMCoreRecordingFailureLine output;
    std::memset(&output, 0xAA, sizeof output);
    EXPECT_EQ(qm_core_recording_failure_line(nullptr, &output), 0);
    EXPECT_EQ(static_cast<unsigned char>(output.text[0]), 0xAA);
    EXPECT_EQ(output.length, 0xAAAAAAAAu) << "the output is left untouched";
    EXPECT_EQ(qm_core_recording_failure_line(&facts, nullptr), 0);
    EXPECT_EQ(qm_core_recording_failure_line(nullptr, nullptr), 0);
}

TEST(RecordingEffectiveMode, EditWhileIngestNeedsAVolumeThatAllowsIt) {
    struct Case {
        uint32_t mode;
        bool allowed;
        uint32_t effective;
    };
    const Case cases[] = {
        {0, false, 0}, {1, false, 0}, {2, false, 0},
        {3, false, 0}, {4, false, 4}, {0xFFFFFFFF, false, 0xFFFFFFFF},
        {0, true, 0},  {1, true, 1},  {2, true, 2},
        {3, true, 3},  {4, true, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_recording_effective_mode(c.mode, c.allowed ? 1 : 0), c.effective)
            << "mode " << c.mode << ", allowed " << c.allowed;
    }
    EXPECT_EQ(qm_core_recording_effective_mode(2, 7), 2u) << "any non-zero flag allows";
}

} // namespace
