#include "QuickTime/QMParameterSetRecords.h"

#include <QMCodec/QuickTime/QMQuickTimeBoxWriter.h>

namespace {

// Reads the bits of a parameter set's payload, its emulation prevention bytes removed.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> unit) {
        int zeros = 0;
        for (std::uint8_t byte : unit) {
            if (zeros >= 2 && byte == 3) {
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            bytes_.push_back(byte);
        }
    }

    bool failed() const { return failed_; }

    std::uint64_t bits(int count) {
        std::uint64_t value = 0;
        for (int index = 0; index < count; ++index) {
            if (position_ >= bytes_.size() * 8) {
                failed_ = true;
                return 0;
            }
            const std::uint8_t byte = bytes_[position_ / 8];
            value = (value << 1) | ((byte >> (7 - position_ % 8)) & 1U);
            ++position_;
        }
        return value;
    }

    // Exp-Golomb coded unsigned number.
    std::uint32_t unsignedExpGolomb() {
        int leadingZeros = 0;
        while (bits(1) == 0) {
            if (failed_ || ++leadingZeros > 31) {
                failed_ = true;
                return 0;
            }
        }
        return static_cast<std::uint32_t>((1ULL << leadingZeros) - 1 + bits(leadingZeros));
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

void appendUnitWithLength16(QMQuickTimeBoxWriter& out, std::span<const std::uint8_t> unit) {
    out.u16(static_cast<std::uint16_t>(unit.size()));
    out.bytes(unit);
}

bool fitsLength16(const std::vector<std::span<const std::uint8_t>>& units) {
    for (const auto& unit : units) {
        if (unit.size() > 0xFFFF) {
            return false;
        }
    }
    return true;
}

bool isHighProfile(std::uint8_t profile) {
    switch (profile) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
        return true;
    default:
        return false;
    }
}

} // namespace

bool QMStartsWithStartCode(std::span<const std::uint8_t> bytes) {
    return (bytes.size() >= 3 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1) ||
           (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 1);
}

std::vector<std::span<const std::uint8_t>> QMSplitStartCodeUnits(std::span<const std::uint8_t> bytes) {
    std::vector<std::span<const std::uint8_t>> units;
    std::size_t index = 0;
    std::size_t unitStart = std::string::npos;
    while (index + 3 <= bytes.size()) {
        if (bytes[index] == 0 && bytes[index + 1] == 0 && bytes[index + 2] == 1) {
            if (unitStart != std::string::npos) {
                std::size_t unitEnd = index;
                // A four-byte start code's leading zero belongs to the start code.
                while (unitEnd > unitStart && bytes[unitEnd - 1] == 0) {
                    --unitEnd;
                }
                units.push_back(bytes.subspan(unitStart, unitEnd - unitStart));
            }
            index += 3;
            unitStart = index;
            continue;
        }
        ++index;
    }
    if (unitStart != std::string::npos && unitStart < bytes.size()) {
        units.push_back(bytes.subspan(unitStart));
    }
    std::erase_if(units, [](const auto& unit) { return unit.empty(); });
    return units;
}

std::optional<std::vector<std::uint8_t>>
QMMakeAVCDecoderConfiguration(std::span<const std::uint8_t> parameterSets) {
    std::vector<std::span<const std::uint8_t>> sequence;
    std::vector<std::span<const std::uint8_t>> picture;
    for (const auto& unit : QMSplitStartCodeUnits(parameterSets)) {
        const int type = unit[0] & 0x1F;
        if (type == 7) {
            sequence.push_back(unit);
        } else if (type == 8) {
            picture.push_back(unit);
        }
    }
    if (sequence.empty() || sequence.front().size() < 4 || sequence.size() > 31 || picture.size() > 255 ||
        !fitsLength16(sequence) || !fitsLength16(picture)) {
        return std::nullopt;
    }
    const auto& sps = sequence.front();
    QMQuickTimeBoxWriter out;
    out.u8(1);
    out.u8(sps[1]);
    out.u8(sps[2]);
    out.u8(sps[3]);
    out.u8(0xFC | 3); // four-byte NAL unit lengths
    out.u8(static_cast<std::uint8_t>(0xE0 | sequence.size()));
    for (const auto& unit : sequence) {
        appendUnitWithLength16(out, unit);
    }
    out.u8(static_cast<std::uint8_t>(picture.size()));
    for (const auto& unit : picture) {
        appendUnitWithLength16(out, unit);
    }
    if (isHighProfile(sps[1])) {
        // The high profiles' record ends with the chroma format and bit depths of the stream.
        BitReader reader(sps.subspan(4));
        reader.unsignedExpGolomb(); // seq_parameter_set_id
        const std::uint32_t chromaFormat = reader.unsignedExpGolomb();
        if (chromaFormat == 3) {
            reader.bits(1);
        }
        const std::uint32_t lumaDepthMinus8 = reader.unsignedExpGolomb();
        const std::uint32_t chromaDepthMinus8 = reader.unsignedExpGolomb();
        if (reader.failed() || chromaFormat > 3 || lumaDepthMinus8 > 7 || chromaDepthMinus8 > 7) {
            return std::nullopt;
        }
        out.u8(static_cast<std::uint8_t>(0xFC | chromaFormat));
        out.u8(static_cast<std::uint8_t>(0xF8 | lumaDepthMinus8));
        out.u8(static_cast<std::uint8_t>(0xF8 | chromaDepthMinus8));
        out.u8(0);
    }
    return out.take();
}

std::optional<std::vector<std::uint8_t>>
QMMakeHEVCDecoderConfiguration(std::span<const std::uint8_t> parameterSets) {
    // NAL unit types: video, sequence and picture parameter sets, prefix and suffix SEI.
    constexpr int kTypes[] = {32, 33, 34, 39, 40};
    std::vector<std::span<const std::uint8_t>> byType[5];
    for (const auto& unit : QMSplitStartCodeUnits(parameterSets)) {
        if (unit.size() < 2) {
            continue;
        }
        const int type = (unit[0] >> 1) & 0x3F;
        for (std::size_t index = 0; index < 5; ++index) {
            if (type == kTypes[index]) {
                byType[index].push_back(unit);
            }
        }
    }
    if (byType[1].empty()) {
        return std::nullopt;
    }
    for (const auto& units : byType) {
        if (!fitsLength16(units) || units.size() > 0xFFFF) {
            return std::nullopt;
        }
    }

    BitReader reader(byType[1].front().subspan(2));
    reader.bits(4); // sps_video_parameter_set_id
    const auto maxSubLayersMinus1 = static_cast<std::uint32_t>(reader.bits(3));
    const auto temporalIdNesting = static_cast<std::uint32_t>(reader.bits(1));
    const auto profileSpace = static_cast<std::uint8_t>(reader.bits(2));
    const auto tier = static_cast<std::uint8_t>(reader.bits(1));
    const auto profile = static_cast<std::uint8_t>(reader.bits(5));
    const auto compatibility = static_cast<std::uint32_t>(reader.bits(32));
    const std::uint64_t constraints = reader.bits(48);
    const auto level = static_cast<std::uint8_t>(reader.bits(8));
    // Sub-layer profile and level presence, then what they announce.
    bool profilePresent[8] = {};
    bool levelPresent[8] = {};
    for (std::uint32_t index = 0; index < maxSubLayersMinus1; ++index) {
        profilePresent[index] = reader.bits(1) != 0;
        levelPresent[index] = reader.bits(1) != 0;
    }
    if (maxSubLayersMinus1 > 0) {
        for (std::uint32_t index = maxSubLayersMinus1; index < 8; ++index) {
            reader.bits(2);
        }
    }
    for (std::uint32_t index = 0; index < maxSubLayersMinus1; ++index) {
        if (profilePresent[index]) {
            reader.bits(44);
            reader.bits(44);
        }
        if (levelPresent[index]) {
            reader.bits(8);
        }
    }
    reader.unsignedExpGolomb(); // sps_seq_parameter_set_id
    const std::uint32_t chromaFormat = reader.unsignedExpGolomb();
    if (chromaFormat == 3) {
        reader.bits(1);
    }
    reader.unsignedExpGolomb(); // width
    reader.unsignedExpGolomb(); // height
    if (reader.bits(1) != 0) {
        for (int index = 0; index < 4; ++index) {
            reader.unsignedExpGolomb();
        }
    }
    const std::uint32_t lumaDepthMinus8 = reader.unsignedExpGolomb();
    const std::uint32_t chromaDepthMinus8 = reader.unsignedExpGolomb();
    if (reader.failed() || chromaFormat > 3 || lumaDepthMinus8 > 7 || chromaDepthMinus8 > 7) {
        return std::nullopt;
    }

    QMQuickTimeBoxWriter out;
    out.u8(1);
    out.u8(static_cast<std::uint8_t>((profileSpace << 6) | (tier << 5) | profile));
    out.u32(compatibility);
    out.u16(static_cast<std::uint16_t>(constraints >> 32));
    out.u32(static_cast<std::uint32_t>(constraints));
    out.u8(level);
    out.u16(0xF000); // no minimum spatial segmentation
    out.u8(0xFC);    // parallelism unknown
    out.u8(static_cast<std::uint8_t>(0xFC | chromaFormat));
    out.u8(static_cast<std::uint8_t>(0xF8 | lumaDepthMinus8));
    out.u8(static_cast<std::uint8_t>(0xF8 | chromaDepthMinus8));
    out.u16(0); // average frame rate unspecified
    out.u8(static_cast<std::uint8_t>(((maxSubLayersMinus1 + 1) << 3) | (temporalIdNesting << 2) | 3));
    std::uint8_t arrays = 0;
    for (const auto& units : byType) {
        arrays = static_cast<std::uint8_t>(arrays + (units.empty() ? 0 : 1));
    }
    out.u8(arrays);
    for (std::size_t index = 0; index < 5; ++index) {
        if (byType[index].empty()) {
            continue;
        }
        // Not marked complete: the samples are written as the encoder made them and may repeat them.
        out.u8(static_cast<std::uint8_t>(kTypes[index]));
        out.u16(static_cast<std::uint16_t>(byType[index].size()));
        for (const auto& unit : byType[index]) {
            appendUnitWithLength16(out, unit);
        }
    }
    return out.take();
}

void QMAppendLengthPrefixedUnits(std::span<const std::uint8_t> sample, std::vector<std::uint8_t>& out) {
    for (const auto& unit : QMSplitStartCodeUnits(sample)) {
        std::uint8_t length[4];
        QMStoreBigEndian32(length, static_cast<std::uint32_t>(unit.size()));
        out.insert(out.end(), length, length + 4);
        out.insert(out.end(), unit.begin(), unit.end());
    }
}
