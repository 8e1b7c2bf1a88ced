#include <RulesCore/qm_core.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Block = std::array<uint8_t, 4096>;
using PacketBytes = std::array<uint8_t, 233>;

constexpr uint8_t klvHeader[20] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x0D, 0x0E, 0x17,
                                   0x00, 0x00, 0x00, 0x11, 0x01, 0x01, 0x83, 0x00, 0x10, 0x00};

Block randomBlock(uint32_t seed) {
    std::mt19937 random(seed);
    Block block;
    for (auto& byte : block) {
        byte = static_cast<uint8_t>(random());
    }
    return block;
}

// The 18 packets that carry a block: a 4140-byte KLV stream cut into 230-byte payloads, each behind the
// set identifier and the packet number.
std::vector<PacketBytes> packetsOf(const Block& block, uint8_t set, bool bigEndianNumbers = true) {
    std::array<uint8_t, 18 * 230> stream{};
    std::memcpy(stream.data(), klvHeader, sizeof klvHeader);
    std::memcpy(stream.data() + 20, block.data(), block.size());
    std::vector<PacketBytes> packets(18);
    for (int n = 1; n <= 18; ++n) {
        PacketBytes& packet = packets[n - 1];
        packet[0] = set;
        packet[1] = static_cast<uint8_t>(bigEndianNumbers ? 0 : n);
        packet[2] = static_cast<uint8_t>(bigEndianNumbers ? n : 0);
        std::memcpy(packet.data() + 3, stream.data() + (n - 1) * 230, 230);
    }
    return packets;
}

// An ancillary packet as the capture device hands it over.
struct Packet {
    std::vector<uint8_t> bytes;
    uint32_t did = 0x44;
    uint32_t sdid = 0x04;
    bool nullData = false;
};

std::vector<Packet> ancillary(const std::vector<PacketBytes>& packets) {
    std::vector<Packet> result;
    for (const auto& p : packets) {
        result.push_back({std::vector<uint8_t>(p.begin(), p.end())});
    }
    return result;
}

void append(std::vector<Packet>& to, const std::vector<Packet>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

struct Outcome {
    bool found = false;
    std::array<uint8_t, 4200> output{};
};

// Runs both reassembly entry points on the same packets and checks that they agree.
Outcome extract(const std::vector<Packet>& packets) {
    std::vector<QMCoreCameraLinkedPacket> linked;
    std::vector<QMCoreCameraPacket> plain;
    for (const auto& p : packets) {
        const uint8_t* data = p.nullData ? nullptr : p.bytes.data();
        const auto length = static_cast<int64_t>(p.bytes.size());
        linked.push_back({data, length, p.did, p.sdid, 0});
        plain.push_back({data, length, p.did, p.sdid});
    }
    Outcome linkedOutcome;
    linkedOutcome.output.fill(0xEE);
    linkedOutcome.found =
        qm_core_camera_extract_arri_linked(linked.data(), linked.size(), linkedOutcome.output.data(),
                                           linkedOutcome.output.size()) == 1;
    Outcome plainOutcome;
    plainOutcome.output.fill(0xEE);
    const std::vector<QMCoreCameraPacket> before = plain;
    plainOutcome.found = qm_core_camera_extract_arri(plain.data(), plain.size(), plainOutcome.output.data(),
                                                     plainOutcome.output.size()) == 1;
    EXPECT_EQ(linkedOutcome.found, plainOutcome.found) << "both entry points agree";
    EXPECT_EQ(linkedOutcome.output, plainOutcome.output) << "both entry points write the same bytes";
    EXPECT_EQ(std::memcmp(before.data(), plain.data(), before.size() * sizeof(QMCoreCameraPacket)), 0)
        << "the records without link are left untouched";
    return linkedOutcome;
}

void expectBlock(const Outcome& outcome, const Block& block) {
    ASSERT_TRUE(outcome.found);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), outcome.output.begin())) << "the block is copied out";
    EXPECT_TRUE(std::all_of(outcome.output.begin() + 4096, outcome.output.end(), [](uint8_t b) {
        return b == 0xEE;
    })) << "nothing is written past 4096 bytes";
}

void expectNothing(const Outcome& outcome) {
    EXPECT_FALSE(outcome.found);
    EXPECT_TRUE(std::all_of(outcome.output.begin(), outcome.output.end(), [](uint8_t b) {
        return b == 0xEE;
    })) << "a refused reassembly writes nothing";
}

const Block blockA = randomBlock(1);
const Block blockB = randomBlock(2);

TEST(CameraExtractArri, CompleteSetInAnyOrder) {
    expectBlock(extract(ancillary(packetsOf(blockA, 7))), blockA);

    auto shuffled = ancillary(packetsOf(blockA, 7));
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    expectBlock(extract(shuffled), blockA);
}

TEST(CameraExtractArri, MissingPacketsAndRepeats) {
    for (int missing = 0; missing < 18; ++missing) {
        auto packets = ancillary(packetsOf(blockA, 7));
        packets.erase(packets.begin() + missing);
        expectNothing(extract(packets));
    }

    auto repeated = ancillary(packetsOf(blockA, 7));
    repeated.push_back(repeated[4]);
    repeated.push_back(repeated[0]);
    expectBlock(extract(repeated), blockA);

    auto conflicting = ancillary(packetsOf(blockA, 7));
    Packet changed = conflicting[4];
    changed.bytes[100] ^= 0x01;
    conflicting.push_back(changed);
    expectNothing(extract(conflicting));
}

TEST(CameraExtractArri, LittleEndianPacketNumbersAreFoundInTheSecondPass) {
    expectBlock(extract(ancillary(packetsOf(blockA, 7, false))), blockA);

    // A big-endian set wins over a little-endian one, whatever their set identifiers.
    auto both = ancillary(packetsOf(blockA, 0, false));
    append(both, ancillary(packetsOf(blockB, 200, true)));
    expectBlock(extract(both), blockB);
}

TEST(CameraExtractArri, LowestCompleteSetIdentifierWins) {
    auto two = ancillary(packetsOf(blockB, 9));
    append(two, ancillary(packetsOf(blockA, 3)));
    expectBlock(extract(two), blockA);

    // An incomplete or spoiled lower set does not hide a complete higher one.
    auto incompleteLow = ancillary(packetsOf(blockA, 3));
    incompleteLow.pop_back();
    append(incompleteLow, ancillary(packetsOf(blockB, 9)));
    expectBlock(extract(incompleteLow), blockB);

    auto spoiledLow = ancillary(packetsOf(blockA, 0));
    Packet changed = spoiledLow[17];
    changed.bytes[232] ^= 0x80;
    spoiledLow.push_back(changed);
    append(spoiledLow, ancillary(packetsOf(blockB, 255)));
    expectBlock(extract(spoiledLow), blockB);
}

TEST(CameraExtractArri, PacketOneMustCarryTheKeyAndLength) {
    const std::size_t headerBytes[] = {3, 10, 18, 19, 20, 21, 22};
    for (const std::size_t at : headerBytes) {
        auto packets = ancillary(packetsOf(blockA, 7));
        packets[0].bytes[at] ^= 0x01;
        expectNothing(extract(packets));
    }
    auto packets = ancillary(packetsOf(blockA, 7));
    packets[0].bytes[23] ^= 0x01; // the block's first byte, not the header
    Block changed = blockA;
    changed[0] ^= 0x01;
    expectBlock(extract(packets), changed);
}

TEST(CameraExtractArri, ForeignAndMalformedPacketsAreIgnored) {
    const std::vector<std::function<void(Packet&)>> spoilers = {
        [](Packet& p) { p.did = 0x45; },       [](Packet& p) { p.sdid = 0x05; },
        [](Packet& p) { p.bytes.pop_back(); }, [](Packet& p) { p.bytes.push_back(0); },
        [](Packet& p) { p.nullData = true; },  [](Packet& p) { p.bytes[2] = 0; }, // packet number 0
        [](Packet& p) { p.bytes[2] = 19; },                     // packet number 19
        [](Packet& p) { p.bytes[1] = 1; },                     // 256 + n, either way round
    };
    for (std::size_t i = 0; i < spoilers.size(); ++i) {
        // In place of packet 5 the set is incomplete...
        auto packets = ancillary(packetsOf(blockA, 7));
        spoilers[i](packets[4]);
        expectNothing(extract(packets));
        // ...next to a good packet 5 it is simply ignored.
        auto extra = ancillary(packetsOf(blockA, 7));
        Packet foreign = extra[4];
        spoilers[i](foreign);
        extra.insert(extra.begin() + 2, foreign);
        expectBlock(extract(extra), blockA);
    }

    std::vector<Packet> noise = {
        {std::vector<uint8_t>(233, 0xFF)}, {std::vector<uint8_t>{}}, {std::vector<uint8_t>(3, 1)}};
    noise[1].nullData = true;
    expectNothing(extract(noise));
    append(noise, ancillary(packetsOf(blockA, 7)));
    expectBlock(extract(noise), blockA);
}

TEST(CameraExtractArri, NegativeAndOddLengthsAreIgnored) {
    auto packets = ancillary(packetsOf(blockA, 7));
    std::vector<QMCoreCameraLinkedPacket> records;
    for (const auto& p : packets) {
        records.push_back({p.bytes.data(), 233, 0x44, 0x04, 0});
    }
    records.push_back({packets[0].bytes.data(), -233, 0x44, 0x04, 0});
    records.push_back({packets[0].bytes.data(), INT64_MIN, 0x44, 0x04, 0});
    Block output{};
    EXPECT_EQ(
        qm_core_camera_extract_arri_linked(records.data(), records.size(), output.data(), output.size()), 1);
    EXPECT_EQ(output, blockA);
}

TEST(CameraExtractArri, LinkFieldsAreWorkingSpace) {
    auto packets = ancillary(packetsOf(blockA, 7));
    std::vector<QMCoreCameraLinkedPacket> records;
    for (const auto& p : packets) {
        // Callers set the link to 0; stale values from an earlier call must not matter either.
        records.push_back({p.bytes.data(), 233, 0x44, 0x04, 0xDEADBEEFDEADBEEFull});
    }
    Block output{};
    EXPECT_EQ(
        qm_core_camera_extract_arri_linked(records.data(), records.size(), output.data(), output.size()), 1);
    EXPECT_EQ(output, blockA);
    Block again{};
    EXPECT_EQ(qm_core_camera_extract_arri_linked(records.data(), records.size(), again.data(), again.size()),
              1)
        << "the records can be used again as they were left";
    EXPECT_EQ(again, blockA);
}

TEST(CameraExtractArri, RefusesBadArguments) {
    auto packets = ancillary(packetsOf(blockA, 7));
    std::vector<QMCoreCameraLinkedPacket> linked;
    std::vector<QMCoreCameraPacket> plain;
    for (const auto& p : packets) {
        linked.push_back({p.bytes.data(), 233, 0x44, 0x04, 0});
        plain.push_back({p.bytes.data(), 233, 0x44, 0x04});
    }
    std::array<uint8_t, 4096> output{};
    output.fill(0xEE);
    struct Case {
        const char* name;
        bool nullArray;
        size_t count;
        bool nullOutput;
        size_t capacity;
    };
    const Case cases[] = {
        {"null array", true, 18, false, 4096},  {"count of 2^58", false, size_t{1} << 58, false, 4096},
        {"null output", false, 18, true, 4096}, {"capacity below 4096", false, 18, false, 4095},
        {"no packets", false, 0, false, 4096},  {"null array and no packets", true, 0, false, 4096},
    };
    for (const auto& c : cases) {
        uint8_t* out = c.nullOutput ? nullptr : output.data();
        EXPECT_EQ(qm_core_camera_extract_arri_linked(c.nullArray ? nullptr : linked.data(), c.count, out,
                                                     c.capacity),
                  0)
            << c.name;
        EXPECT_EQ(qm_core_camera_extract_arri(c.nullArray ? nullptr : plain.data(), c.count, out, c.capacity),
                  0)
            << c.name;
    }
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](uint8_t b) { return b == 0xEE; }));
}

} // namespace
