#pragma once
// Reading written movies back for the tests: what FFmpeg's demuxer makes of a file (streams,
// packets, metadata, chapters), and a walk over the file's boxes for what the demuxer does not
// show (types of metadata values, layout of the complete movie).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace qm_movie_test {

struct Packet {
    std::int64_t pts = 0;
    std::int64_t dts = 0;
    std::int64_t duration = 0;
    bool key = false;
    std::vector<std::uint8_t> data;
};

struct Stream {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    AVCodecID codec = AV_CODEC_ID_NONE;
    std::uint32_t codecTag = 0; // first character in the most significant byte
    int profile = 0;
    int width = 0;
    int height = 0;
    int format = -1; // AVPixelFormat of a picture, AVSampleFormat of sound; known when probed
    int channels = 0;
    AVChannelLayout layout{};
    int sampleRate = 0;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVFieldOrder fieldOrder = AV_FIELD_UNKNOWN;
    AVRational sampleAspectRatio{0, 1};
    AVRational timeBase{0, 1};
    std::int64_t startTime = 0;
    std::vector<std::uint8_t> extradata;
    std::map<std::string, std::string> metadata;
    std::vector<Packet> packets;
};

struct Chapter {
    double start = 0;
    double end = 0;
    std::string title;
};

struct Movie {
    std::vector<Stream> streams;
    std::map<std::string, std::string> metadata;
    std::vector<Chapter> chapters;
    double duration = 0;

    const Stream* firstOf(AVMediaType type) const;
};

// The movie as the demuxer reads it; none when it cannot open the file. Without `probeStreams`
// the streams are as the file's headers describe them (no decoding to find more), which is much
// faster for files of many frames that do not decode.
std::optional<Movie> readMovie(const std::filesystem::path& path, bool probeStreams = true);

// Decodes a stream's packets with FFmpeg's decoder; the number of pictures or audio frames
// decoded, −1 when the decoder cannot be opened or refuses a packet.
int decodedFrameCount(const Stream& stream);

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

struct Box {
    std::uint32_t type = 0;
    std::uint64_t start = 0;
    std::uint64_t payloadStart = 0;
    std::uint64_t end = 0;
};

// Boxes from `start` to `end` of the file's bytes (the whole file by default); stops at the
// first box that does not parse.
std::vector<Box> boxesIn(const std::vector<std::uint8_t>& file, std::uint64_t start, std::uint64_t end);
inline std::vector<Box> topLevelBoxes(const std::vector<std::uint8_t>& file) {
    return boxesIn(file, 0, file.size());
}
// The `index`th child of `parent` with the type, searching a path like "trak/mdia/mdhd" (the
// index picks among boxes of the first path element).
std::optional<Box> findBox(const std::vector<std::uint8_t>& file, const Box& parent, const std::string& path,
                           std::size_t index = 0);
std::uint32_t fourCC(const char* code);

struct EditListEntry {
    std::int64_t duration = 0; // in seconds of the movie's timescale
    std::int64_t mediaTime = 0;
};
// The edit list of the `trackIndex`th track of the movie header `moov`, and the movie's timescale.
struct EditList {
    std::uint32_t movieTimescale = 0;
    std::vector<EditListEntry> entries;
};
EditList editListOf(const std::vector<std::uint8_t>& file, const Box& moov, std::size_t trackIndex);
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& file, std::uint64_t offset);
std::uint16_t bigEndian16(const std::vector<std::uint8_t>& file, std::uint64_t offset);

} // namespace qm_movie_test
