#include "ARRIMetadataPackets.h"

#include <QMTimecode/QMCameraMetadataParser.h>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using arri_test::ByteOrder;
using arri_test::MetadataBlock;
using arri_test::metadataPackets;
namespace offset = arri_test::offset;

// An ALEXA Mini LF on a 23.976 job, as it fills its metadata block.
MetadataBlock alexaMiniLFBlock(ByteOrder order = ByteOrder::little) {
    MetadataBlock block(order);
    block.text(offset::lookName, 32, "ARRI 709")
        .text(offset::cameraModel, 20, "ALEXA Mini LF")
        .text(offset::lensModel, 32, "Signature Prime 35mm")
        .text(offset::scene, 16, "42A")
        .text(offset::take, 8, "3")
        .text(offset::director, 32, "M. Lindqvist")
        .text(offset::cinematographer, 32, "R. Okafor")
        .text(offset::production, 32, "Northern Line")
        .text(offset::company, 32, "Fieldhouse Pictures")
        .text(offset::location, 256, "Stage 4")
        .text(offset::reel, 11, "A001")
        .text(offset::clipName, 34, "A001C003_230914_R1AB")
        .text(offset::cameraMark, 4, "R1AB")
        .u32(offset::cameraType, 7)
        .u32(offset::serialNumber, 35121)
        .u32(offset::frameRateIndex, 0)
        .u32(offset::sensorFrameRate, 23976)
        .u32(offset::exposureIndex, 800)
        .u32(offset::colorTemperature, 5600)
        .i32(offset::tint, -3)
        .u32(offset::shutterAngle, 1728)
        .u32(offset::focalLength, 35000)
        .u32(offset::iris, 4000)
        .u32(offset::circleTake, 1)
        .u32(offset::focusDistanceUnit, 1)
        .i32(offset::focusDistance, 3500)
        .u32(offset::sdiOutputColorSpace, 2)
        .u32(offset::exposureTime, 20833)
        .u16(offset::ndIndex, 2)
        .u16(offset::ndDensity, 600);
    return block;
}

// The frame's ancillary data: unrelated packets around the metadata set.
std::vector<QMCameraAncPacket> framePackets(std::vector<QMCameraAncPacket> metadata) {
    std::vector<QMCameraAncPacket> packets = arri_test::otherFramePackets();
    packets.insert(packets.begin() + 1, metadata.begin(), metadata.end());
    return packets;
}

void expectAlexaMiniLF(const QMCameraMetadataSnapshot& s) {
    EXPECT_EQ(s.protocol, "ARRI SDI Metadata");
    EXPECT_EQ(s.cameraMake, "ARRI");
    EXPECT_EQ(s.cameraModel, "ALEXA Mini LF");
    EXPECT_EQ(s.cameraSerialNumber, "35121");
    EXPECT_EQ(s.clipName, "A001C003_230914_R1AB");
    EXPECT_EQ(s.reel, "A001");
    EXPECT_EQ(s.filenameReel, "");
    EXPECT_EQ(s.scene, "42A");
    EXPECT_EQ(s.takeName, "3");
    EXPECT_EQ(s.director, "M. Lindqvist");
    EXPECT_EQ(s.cinematographer, "R. Okafor");
    EXPECT_EQ(s.production, "Northern Line");
    EXPECT_EQ(s.company, "Fieldhouse Pictures");
    EXPECT_EQ(s.location, "Stage 4");
    EXPECT_EQ(s.lookName, "ARRI 709");
    EXPECT_EQ(s.lensModel, "Signature Prime 35mm");
    EXPECT_EQ(s.fps, 24000.0 / 1001.0);
    EXPECT_EQ(s.sensorFPS, 23.976);
    EXPECT_EQ(s.iso, 800);
    EXPECT_EQ(s.colorTempK, 5600);
    EXPECT_EQ(s.tint, -3);
    EXPECT_EQ(s.shutterAngle, 172.8);
    EXPECT_EQ(s.lensFocalMM, 35.0);
    ASSERT_TRUE(s.lensFStop);
    EXPECT_DOUBLE_EQ(*s.lensFStop, std::sqrt(8.0)); // 4000 thousandths of a stop: T2.8
    EXPECT_EQ(s.circleTake, true);
    EXPECT_EQ(s.lensFocusDistanceUnit, std::uint8_t{1});
    EXPECT_EQ(s.lensFocusDistanceRaw, 3500);
    EXPECT_EQ(s.sdiOutputColorSpace, 2u);
    EXPECT_EQ(s.reportNDOpticalDensity, 0.6);
    EXPECT_EQ(s.reportExposureTimeMicroseconds, 20833u);
    EXPECT_EQ(s.revision, 0u);
    EXPECT_EQ(s.observationSequence, 0u);
    EXPECT_FALSE(s.observationTime);
    EXPECT_FALSE(s.recordFlagHighSince);
}

TEST(QMCameraMetadataParser, DecodesEveryFieldOfAFrame) {
    const auto packets = framePackets(metadataPackets(alexaMiniLFBlock()));
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(packets, snapshot));
    expectAlexaMiniLF(snapshot);
}

// Cameras differ in the byte order of their numbers and of their packet numbers, and the packets of a
// set may arrive out of order or twice.
TEST(QMCameraMetadataParser, DecodesTheSameShotWhateverTheWireVariant) {
    struct Variant {
        const char* name;
        ByteOrder numbers;
        ByteOrder packetNumbers;
        bool shuffled;
        bool repeated;
    };
    const Variant variants[] = {
        {"big-endian numbers", ByteOrder::big, ByteOrder::big, false, false},
        {"little-endian packet numbers", ByteOrder::little, ByteOrder::little, false, false},
        {"shuffled packets", ByteOrder::little, ByteOrder::big, true, false},
        {"packets delivered twice", ByteOrder::big, ByteOrder::little, true, true},
    };
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        auto metadata = metadataPackets(alexaMiniLFBlock(variant.numbers), 3, variant.packetNumbers);
        if (variant.repeated) {
            const auto copy = metadata;
            metadata.insert(metadata.end(), copy.begin(), copy.end());
        }
        if (variant.shuffled) {
            std::mt19937 random(42);
            std::shuffle(metadata.begin(), metadata.end(), random);
        }
        QMCameraMetadataSnapshot snapshot;
        ASSERT_TRUE(QMParseARRISDIMetadata(framePackets(metadata), snapshot));
        expectAlexaMiniLF(snapshot);
    }
}

TEST(QMCameraMetadataParser, EntryPointReadsTheSameAsTheARRIParser) {
    const auto packets = metadataPackets(alexaMiniLFBlock());
    QMCameraMetadataSnapshot viaEntry;
    QMCameraMetadataSnapshot viaARRI;
    ASSERT_TRUE(QMParseCameraMetadata(packets, viaEntry));
    ASSERT_TRUE(QMParseARRISDIMetadata(packets, viaARRI));
    EXPECT_EQ(viaEntry, viaARRI);

    QMCameraMetadataSnapshot untouched;
    untouched.scene = "kept";
    EXPECT_FALSE(QMParseCameraMetadata({}, untouched));
    EXPECT_EQ(untouched.scene, "kept");
}

TEST(QMCameraMetadataParser, TheLowestCompleteSetWins) {
    MetadataBlock other = alexaMiniLFBlock();
    other.text(offset::scene, 16, "99");
    auto packets = metadataPackets(other, 9);
    const auto lower = metadataPackets(alexaMiniLFBlock(), 2);
    packets.insert(packets.end(), lower.begin(), lower.end());
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(packets, snapshot));
    EXPECT_EQ(snapshot.scene, "42A");
}

// Anything short of one complete set leaves the previous snapshot in place.
TEST(QMCameraMetadataParser, RefusesFramesWithoutACompleteSet) {
    const auto complete = metadataPackets(alexaMiniLFBlock());
    struct Case {
        const char* name;
        std::vector<QMCameraAncPacket> packets;
    };
    std::vector<Case> cases;
    cases.push_back({"no packets", {}});
    cases.push_back({"other traffic only", arri_test::otherFramePackets()});
    {
        auto missing = complete;
        missing.erase(missing.begin() + 7);
        cases.push_back({"17 of 18 packets", missing});
    }
    {
        auto conflicting = complete;
        auto changed = conflicting[4];
        changed.payload[100] ^= 0x01;
        conflicting.push_back(changed);
        cases.push_back({"packet 5 twice with different bytes", conflicting});
    }
    {
        auto shortPacket = complete;
        shortPacket[10].payload.pop_back();
        cases.push_back({"a 232-byte packet", shortPacket});
    }
    {
        auto wrongSDID = complete;
        wrongSDID[0].sdid = 0x05;
        cases.push_back({"packet 1 under another SDID", wrongSDID});
    }
    {
        auto noKey = complete;
        noKey[0].payload[3] = 0x07;
        cases.push_back({"packet 1 without the KLV key", noKey});
    }
    {
        auto twoHalves = metadataPackets(alexaMiniLFBlock(), 1);
        const auto second = metadataPackets(alexaMiniLFBlock(), 2);
        twoHalves.resize(9);
        twoHalves.insert(twoHalves.end(), second.begin() + 9, second.end());
        cases.push_back({"halves of two different sets", twoHalves});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMCameraMetadataSnapshot snapshot;
        snapshot.cameraModel = "previous";
        snapshot.revision = 4;
        const QMCameraMetadataSnapshot before = snapshot;
        EXPECT_FALSE(QMParseARRISDIMetadata(c.packets, snapshot));
        EXPECT_EQ(snapshot, before);
    }
}

// A successful read replaces the caller's snapshot as a whole, even when the camera says nothing but
// its make.
TEST(QMCameraMetadataParser, ASilentCameraStillReplacesTheSnapshot) {
    QMCameraMetadataSnapshot snapshot;
    snapshot.cameraModel = "previous";
    snapshot.iso = 1600;
    snapshot.revision = 7;
    ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(MetadataBlock()), snapshot));

    QMCameraMetadataSnapshot expected;
    expected.protocol = "ARRI SDI Metadata";
    expected.cameraMake = "ARRI";
    EXPECT_EQ(snapshot, expected);
}

// A block whose image size tells no byte order still carries its texts.
TEST(QMCameraMetadataParser, BlockOfUnknownByteOrderKeepsTextsOnly) {
    MetadataBlock block = alexaMiniLFBlock();
    block.u32(offset::imageWidth, 1280).u32(offset::imageHeight, 720);
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
    EXPECT_EQ(snapshot.cameraModel, "ALEXA Mini LF");
    EXPECT_EQ(snapshot.scene, "42A");
    EXPECT_EQ(snapshot.cameraSerialNumber, "");
    EXPECT_FALSE(snapshot.fps);
    EXPECT_FALSE(snapshot.iso);
    EXPECT_FALSE(snapshot.tint);
    EXPECT_FALSE(snapshot.circleTake);
    EXPECT_FALSE(snapshot.lensFStop);
    EXPECT_FALSE(snapshot.lensFocusDistanceRaw);
    EXPECT_FALSE(snapshot.reportNDOpticalDensity);
}

TEST(QMCameraMetadataParser, CameraModelFallsBackOnlyForTheALEXA35) {
    struct Case {
        const char* modelText;
        std::uint32_t cameraType;
        const char* expected;
    };
    const Case cases[] = {
        {"", 10, "ALEXA 35"},
        {"ALEXA 35 Xtreme", 10, "ALEXA 35 Xtreme"},
        {"", 7, ""},
        {"ALEXA Mini", 7, "ALEXA Mini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        MetadataBlock block;
        block.text(offset::cameraModel, 20, c.modelText).u32(offset::cameraType, c.cameraType);
        QMCameraMetadataSnapshot snapshot;
        ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
        EXPECT_EQ(snapshot.cameraModel, c.expected);
    }
}

TEST(QMCameraMetadataParser, SerialNumberIsDecimalWhenTheCameraSendsOne) {
    struct Case {
        std::uint32_t raw;
        const char* expected;
    };
    const Case cases[] = {{1, "1"}, {35121, "35121"}, {99999999, "99999999"}, {0, ""}, {100000000, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        MetadataBlock block;
        block.u32(offset::serialNumber, c.raw);
        QMCameraMetadataSnapshot snapshot;
        ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
        EXPECT_EQ(snapshot.cameraSerialNumber, c.expected);
    }
}

TEST(QMCameraMetadataParser, TStopFromIris) {
    struct Case {
        std::uint32_t iris;
        std::optional<double> tStop;
    };
    const Case cases[] = {
        {0, std::nullopt},           // lens without iris data
        {1000, 1.0},                 // T1
        {3000, 2.0},                 // T2
        {4000, std::sqrt(8.0)},      // T2.8
        {13000, 64.0},               // the slowest T-stop still accepted
        {13001, std::nullopt},       // beyond T64
        {1, std::pow(2.0, -0.4995)}, // a fraction of a stop below T1 is still a stop
        {0xFFFFFFFF, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iris);
        MetadataBlock block;
        block.u32(offset::iris, c.iris);
        QMCameraMetadataSnapshot snapshot;
        ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
        ASSERT_EQ(snapshot.lensFStop.has_value(), c.tStop.has_value());
        if (c.tStop) {
            EXPECT_DOUBLE_EQ(*snapshot.lensFStop, *c.tStop);
        }
    }
}

TEST(QMCameraMetadataParser, NumbersOutsideTheCameraRangesStayAbsent) {
    MetadataBlock block;
    block.u32(offset::exposureIndex, 100)
        .u32(offset::colorTemperature, 12000)
        .i32(offset::tint, -16)
        .u32(offset::shutterAngle, 49)
        .u32(offset::focalLength, 0)
        .u32(offset::circleTake, 2)
        .u32(offset::frameRateIndex, 7)
        .u32(offset::sensorFrameRate, 500)
        .u32(offset::focusDistanceUnit, 2)
        .i32(offset::focusDistance, 3500)
        .u32(offset::sdiOutputColorSpace, 1)
        .u32(offset::exposureTime, 578)
        .u16(offset::ndIndex, 2)
        .u16(offset::ndDensity, 1200);
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
    EXPECT_FALSE(snapshot.iso);
    EXPECT_FALSE(snapshot.colorTempK);
    EXPECT_FALSE(snapshot.tint);
    EXPECT_FALSE(snapshot.shutterAngle);
    EXPECT_FALSE(snapshot.lensFocalMM);
    EXPECT_FALSE(snapshot.circleTake);
    EXPECT_FALSE(snapshot.fps);
    EXPECT_FALSE(snapshot.sensorFPS);
    EXPECT_FALSE(snapshot.lensFocusDistanceUnit);
    EXPECT_FALSE(snapshot.lensFocusDistanceRaw);
    EXPECT_FALSE(snapshot.sdiOutputColorSpace);
    EXPECT_FALSE(snapshot.reportExposureTimeMicroseconds);
    EXPECT_FALSE(snapshot.reportNDOpticalDensity);
}

// Without a project rate index the sensor rate stands in; a circle-take field of 0 is "not circled",
// which is an answer, not an absence.
TEST(QMCameraMetadataParser, SensorRateStandsInAndUncircledTakeIsPresent) {
    MetadataBlock block;
    block.u32(offset::frameRateIndex, 7)
        .u32(offset::sensorFrameRate, 25000)
        .u32(offset::circleTake, 0)
        .u32(offset::shutterAngle, 50)
        .u32(offset::focusDistanceUnit, 0)
        .i32(offset::focusDistance, -1)
        .u32(offset::sdiOutputColorSpace, 0x32303230)
        .u16(offset::ndIndex, 0)
        .u16(offset::ndDensity, 0);
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
    EXPECT_EQ(snapshot.fps, 25.0);
    EXPECT_EQ(snapshot.sensorFPS, 25.0);
    EXPECT_EQ(snapshot.circleTake, false);
    EXPECT_EQ(snapshot.shutterAngle, 5.0);
    EXPECT_EQ(snapshot.lensFocusDistanceUnit, std::uint8_t{0});
    EXPECT_EQ(snapshot.lensFocusDistanceRaw, -1);
    EXPECT_EQ(snapshot.sdiOutputColorSpace, 0x32303230u);
    EXPECT_EQ(snapshot.reportNDOpticalDensity, 0.0);
    EXPECT_TRUE(snapshot.hasAnyValue());
}

// Cameras that leave the reel field empty still name the reel in their file names.
TEST(QMCameraMetadataParser, ReelFromTheFileNameWhenTheReelFieldIsEmpty) {
    struct Case {
        const char* name;
        const char* cameraMark;
        const char* clipInFileName;
        const char* expectedFilenameReel;
    };
    const Case cases[] = {
        {"camera mark matches", "R1AB", "", "A001"},
        {"clip name carries the mark", "", "A001C003_230914_R1AB", "A001"},
        {"another camera's mark", "R2CD", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetadataBlock block;
        block.text(offset::reel, 11, "")
            .text(offset::reelInFileName, 8, "A001R1AB")
            .text(offset::cameraMark, 4, c.cameraMark)
            .text(offset::clipName, 34, "")
            .text(offset::clipNameInFileName, 24, c.clipInFileName);
        QMCameraMetadataSnapshot snapshot;
        ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
        EXPECT_EQ(snapshot.reel, "A001R1AB");
        EXPECT_EQ(snapshot.clipName, c.clipInFileName);
        EXPECT_EQ(snapshot.filenameReel, c.expectedFilenameReel);
    }
}

TEST(QMCameraMetadataParser, TextsAreCleanedAndKeptAsBytes) {
    MetadataBlock block;
    block.text(offset::reel, 11, "  A001  ")
        .text(offset::scene, 16, "\t12\r\n")
        .text(offset::director, 32, "Zo\xC3\xAB Brennan") // valid UTF-8 kept as is
        .text(offset::production, 32, "Caf\xC3 Noir")     // a lone lead byte is dropped
        .text(offset::take, 8, "")
        .raw(offset::location, {0x00, 'S', 't', 'a', 'g', 'e'}); // a leading NUL empties the field
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
    EXPECT_EQ(snapshot.reel, "A001");
    EXPECT_EQ(snapshot.scene, "12");
    EXPECT_EQ(snapshot.director, "Zo\xC3\xAB Brennan");
    EXPECT_EQ(snapshot.production, "Caf Noir");
    EXPECT_EQ(snapshot.takeName, "");
    EXPECT_EQ(snapshot.location, "");
}

TEST(QMCameraMetadataParser, LongestFieldsArriveWhole) {
    const std::string location(256, 'L');
    const std::string clipName = "A001C003_230914_R1AB_LONG_SUFFIX12"; // all 34 bytes
    MetadataBlock block;
    block.text(offset::location, 256, location).text(offset::clipName, 34, clipName);
    QMCameraMetadataSnapshot snapshot;
    ASSERT_TRUE(QMParseARRISDIMetadata(metadataPackets(block), snapshot));
    EXPECT_EQ(snapshot.location, location);
    EXPECT_EQ(snapshot.clipName, clipName);
}

} // namespace
