#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>

QMYCbCrPair QMLUTBaker::processPair(const QMYCbCrPair& pair, bool tenBit) const {
    static constexpr QMProcessingColorContract contract = QMProcessingColorContract::rec709Narrow();
    RGB first{};
    RGB second{};
    if (tenBit) {
        first = yuv10ToRGB(pair.y0, pair.cb, pair.cr, contract);
        second = yuv10ToRGB(pair.y1, pair.cb, pair.cr, contract);
    } else {
        first = yuv8ToRGB(static_cast<std::uint8_t>(pair.y0), static_cast<std::uint8_t>(pair.cb),
                          static_cast<std::uint8_t>(pair.cr), contract);
        second = yuv8ToRGB(static_cast<std::uint8_t>(pair.y1), static_cast<std::uint8_t>(pair.cb),
                           static_cast<std::uint8_t>(pair.cr), contract);
    }
    const RGB firstDone = applyToRGB(first);
    const RGB secondDone = applyToRGB(second);
    const YCbCr a = tenBit ? rgbToYUV10(firstDone, contract) : rgbToYUV8(firstDone, contract);
    const YCbCr b = tenBit ? rgbToYUV10(secondDone, contract) : rgbToYUV8(secondDone, contract);
    return {a.y, b.y, static_cast<std::uint16_t>((a.cb + b.cb) / 2),
            static_cast<std::uint16_t>((a.cr + b.cr) / 2)};
}

bool QMLUTBaker::applyUYVY(QMPixelBuffer& frame) const {
    QMMetalPackedBufferLayout layout;
    if (!QMMetalResolvePackedBufferLayout(static_cast<std::uint64_t>(frame.width()),
                                          static_cast<std::uint64_t>(frame.height()), frame.bytesPerRow(),
                                          false, layout) ||
        frame.bytes().size() < layout.totalBytes) {
        return false;
    }
    const std::size_t pairs = static_cast<std::size_t>(frame.width()) / 2;
    for (std::int32_t row = 0; row < frame.height(); ++row) {
        const auto rowBytes = frame.bytes().subspan(static_cast<std::size_t>(row) * frame.bytesPerRow());
        for (std::size_t index = 0; index < pairs; ++index) {
            const auto bytes = rowBytes.subspan(index * 4).first<4>();
            V210PackUYVYPair(processPair(V210UnpackUYVYPair(bytes), false), bytes);
        }
    }
    return true;
}

bool QMLUTBaker::applyV210(QMPixelBuffer& frame) const {
    QMMetalPackedBufferLayout layout;
    if (!QMMetalResolvePackedBufferLayout(static_cast<std::uint64_t>(frame.width()),
                                          static_cast<std::uint64_t>(frame.height()), frame.bytesPerRow(),
                                          true, layout) ||
        frame.bytes().size() < layout.totalBytes) {
        return false;
    }
    for (std::int32_t row = 0; row < frame.height(); ++row) {
        const auto rowBytes = frame.bytes().subspan(static_cast<std::size_t>(row) * frame.bytesPerRow());
        for (std::size_t group = 0; group < layout.groupsPerRow; ++group) {
            const auto bytes = rowBytes.subspan(group * kV210BytesPerGroup).first<kV210BytesPerGroup>();
            auto pairs = V210UnpackGroup(bytes);
            for (auto& pair : pairs) {
                pair = processPair(pair, true);
            }
            V210PackGroup(pairs, bytes);
        }
    }
    return true;
}
