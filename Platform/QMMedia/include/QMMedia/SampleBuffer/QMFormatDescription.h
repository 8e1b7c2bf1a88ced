#pragma once
// What the samples of a track are: a video codec or pixel format with its raster and colour
// extensions, an audio stream layout with its channel layout, or a timecode format. Sample buffers
// share one description through QMFormatDescriptionRef; a description never changes once made.
// A plain value: copy it freely; any thread.

#include <QMMedia/QMPixelFormat.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Media types, as four-character codes.
enum class QMMediaType : std::uint32_t {
    video = QMFourCC('v', 'i', 'd', 'e'),
    audio = QMFourCC('s', 'o', 'u', 'n'),
    timecode = QMFourCC('t', 'm', 'c', 'd'),
};

// Compressed video codec types (the pixel formats of QMPixelFormat.h name uncompressed video).
inline constexpr std::uint32_t kQMVideoCodecProRes422Proxy = QMFourCC('a', 'p', 'c', 'o');
inline constexpr std::uint32_t kQMVideoCodecProRes422LT = QMFourCC('a', 'p', 'c', 's');
inline constexpr std::uint32_t kQMVideoCodecProRes422 = QMFourCC('a', 'p', 'c', 'n');
inline constexpr std::uint32_t kQMVideoCodecProRes422HQ = QMFourCC('a', 'p', 'c', 'h');
inline constexpr std::uint32_t kQMVideoCodecProRes4444 = QMFourCC('a', 'p', '4', 'h');
inline constexpr std::uint32_t kQMVideoCodecH264 = QMFourCC('a', 'v', 'c', '1');
inline constexpr std::uint32_t kQMVideoCodecHEVC = QMFourCC('h', 'v', 'c', '1');
inline constexpr std::uint32_t kQMVideoCodecDNxHR = QMFourCC('A', 'V', 'd', 'h');

// Audio formats.
inline constexpr std::uint32_t kQMAudioFormatLinearPCM = QMFourCC('l', 'p', 'c', 'm');
// MPEG-4 AAC packets of `framesPerPacket` frames each.
inline constexpr std::uint32_t kQMAudioFormatMPEG4AAC = QMFourCC('a', 'a', 'c', ' ');

// Timecode sample formats: a 32-bit or a 64-bit frame number per sample.
inline constexpr std::uint32_t kQMTimecodeFormat32 = QMFourCC('t', 'm', 'c', 'd');
inline constexpr std::uint32_t kQMTimecodeFormat64 = QMFourCC('t', 'c', '6', '4');

// Colour extensions of a video description; tag values are the texts of QMImageBufferKeys.h, an
// empty text meaning the tag is absent.
struct QMVideoColorExtensions {
    std::string colorPrimaries;
    std::string transferFunction;
    std::string yCbCrMatrix;
    // A transfer function that decoders which do not know it may replace with `transferFunction`
    // (HLG signalled over a Rec. 709 base).
    std::string alternativeTransferCharacteristics;
    // Full-range ("FullRange") versus video-range samples; absent when the codec implies it.
    std::optional<bool> fullRange;

    friend bool operator==(const QMVideoColorExtensions&, const QMVideoColorExtensions&) = default;
};

// How the fields of an interlaced picture are ordered; progressive pictures have one field.
struct QMVideoFieldInfo {
    std::int32_t fieldCount = 1;
    // For two fields: which one comes first in time and whether they are stored interleaved.
    enum class Detail : std::uint8_t {
        none,
        temporalTopFirst,
        temporalBottomFirst,
        spatialFirstLineEarly,
        spatialFirstLineLate,
    };
    Detail detail = Detail::none;

    friend bool operator==(const QMVideoFieldInfo&, const QMVideoFieldInfo&) = default;
};

struct QMVideoFormat {
    // A codec type above or an uncompressed pixel format.
    std::uint32_t codec = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Bits per pixel as movie files declare it (24 without alpha, 32 with).
    std::int32_t depth = 24;
    // The encoder's descriptive name, as a movie's sample description carries it.
    std::string formatName;
    QMVideoColorExtensions color;
    QMVideoFieldInfo fields;
    // The decoder configuration record of codecs that have one (the parameter sets of H.264 and
    // HEVC); empty for the others.
    std::vector<std::uint8_t> decoderConfiguration;

    friend bool operator==(const QMVideoFormat&, const QMVideoFormat&) = default;
};

// Where the channels of an audio stream go: a layout tag (standard layouts) or, with the tag
// useChannelDescriptions, one label per channel.
struct QMAudioChannelLayout {
    static constexpr std::uint32_t useChannelDescriptions = 0;
    static constexpr std::uint32_t mono = (100U << 16) | 1U;
    static constexpr std::uint32_t stereo = (101U << 16) | 2U;
    // n discrete channels in order.
    static constexpr std::uint32_t discreteInOrder(std::uint32_t channels) { return (147U << 16) | channels; }
    // Channel labels.
    static constexpr std::uint32_t labelUnused = 0;
    static constexpr std::uint32_t labelLeft = 1;
    static constexpr std::uint32_t labelRight = 2;
    static constexpr std::uint32_t labelCenter = 3;
    static constexpr std::uint32_t labelDiscrete(std::uint32_t index) { return (1U << 16) | index; }

    std::uint32_t tag = useChannelDescriptions;
    std::vector<std::uint32_t> channelLabels;

    friend bool operator==(const QMAudioChannelLayout&, const QMAudioChannelLayout&) = default;
};

// An audio stream: linear PCM frames (one sample of every channel) or compressed packets.
struct QMAudioFormat {
    std::uint32_t formatID = kQMAudioFormatLinearPCM;
    double sampleRate = 48000;
    std::uint32_t channels = 2;
    std::uint32_t bitsPerChannel = 24;
    bool isFloat = false;
    bool isBigEndian = false;
    std::uint32_t framesPerPacket = 1;
    QMAudioChannelLayout channelLayout;
    // What a decoder of a compressed format needs first (for AAC the MPEG-4 AudioSpecificConfig);
    // empty for linear PCM.
    std::vector<std::uint8_t> decoderConfiguration;

    // Linear PCM: channels interleaved in one buffer, so one frame is channels × bytes per sample.
    std::uint32_t bytesPerFrame() const { return channels * ((bitsPerChannel + 7) / 8); }

    friend bool operator==(const QMAudioFormat&, const QMAudioFormat&) = default;
};

// A timecode track's samples: each one a frame number counted at frameQuanta frames per second of
// frameDuration each.
struct QMTimecodeFormat {
    static constexpr std::uint32_t flagDropFrame = 1;
    static constexpr std::uint32_t flag24HourMax = 2;
    static constexpr std::uint32_t flagNegativeTimesOK = 4;

    std::uint32_t format = kQMTimecodeFormat32;
    QMMediaTime frameDuration;
    std::uint32_t frameQuanta = 0;
    std::uint32_t flags = 0;

    friend bool operator==(const QMTimecodeFormat&, const QMTimecodeFormat&) = default;
};

class QMFormatDescription {
public:
    using Format = std::variant<QMVideoFormat, QMAudioFormat, QMTimecodeFormat>;

    explicit QMFormatDescription(Format format) : format_(std::move(format)) {}

    QMMediaType mediaType() const;
    // The codec, pixel format, audio format or timecode format code.
    std::uint32_t mediaSubType() const;

    const QMVideoFormat* video() const { return std::get_if<QMVideoFormat>(&format_); }
    const QMAudioFormat* audio() const { return std::get_if<QMAudioFormat>(&format_); }
    const QMTimecodeFormat* timecode() const { return std::get_if<QMTimecodeFormat>(&format_); }
    const Format& format() const { return format_; }

    // Equal apart from the colour primaries, transfer function and matrix of a video description
    // (what an encoder may change from frame to frame without changing the stream).
    bool equalsIgnoringColorTags(const QMFormatDescription& other) const;

    friend bool operator==(const QMFormatDescription&, const QMFormatDescription&) = default;

private:
    Format format_;
};

// The shared, immutable description that sample buffers carry.
using QMFormatDescriptionRef = std::shared_ptr<const QMFormatDescription>;

inline QMFormatDescriptionRef QMMakeFormatDescription(QMFormatDescription::Format format) {
    return std::make_shared<const QMFormatDescription>(std::move(format));
}
