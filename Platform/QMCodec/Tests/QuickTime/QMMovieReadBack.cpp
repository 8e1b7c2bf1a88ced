#include "QMMovieReadBack.h"

#include <fstream>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace qm_movie_test {

const Stream* Movie::firstOf(AVMediaType type) const {
    for (const auto& stream : streams) {
        if (stream.type == type) {
            return &stream;
        }
    }
    return nullptr;
}

namespace {

std::map<std::string, std::string> dictionary(const AVDictionary* source) {
    std::map<std::string, std::string> out;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(source, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
        out[entry->key] = entry->value;
    }
    return out;
}

} // namespace

std::optional<Movie> readMovie(const std::filesystem::path& path, bool probeStreams) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> owner(&context, avformat_close_input);
    if (probeStreams && avformat_find_stream_info(context, nullptr) < 0) {
        return std::nullopt;
    }
    Movie movie;
    movie.metadata = dictionary(context->metadata);
    movie.duration = context->duration > 0 ? static_cast<double>(context->duration) / AV_TIME_BASE : 0;
    for (unsigned index = 0; index < context->nb_chapters; ++index) {
        const AVChapter* chapter = context->chapters[index];
        const auto title = dictionary(chapter->metadata);
        movie.chapters.push_back({static_cast<double>(chapter->start) * av_q2d(chapter->time_base),
                                  static_cast<double>(chapter->end) * av_q2d(chapter->time_base),
                                  title.count("title") ? title.at("title") : ""});
    }
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        const AVStream* source = context->streams[index];
        const AVCodecParameters* parameters = source->codecpar;
        Stream stream;
        stream.type = parameters->codec_type;
        stream.codec = parameters->codec_id;
        const std::uint32_t tag = parameters->codec_tag;
        stream.codecTag =
            ((tag & 0xFF) << 24) | ((tag >> 8 & 0xFF) << 16) | ((tag >> 16 & 0xFF) << 8) | (tag >> 24);
        stream.profile = parameters->profile;
        stream.width = parameters->width;
        stream.height = parameters->height;
        stream.format = parameters->format;
        stream.channels = parameters->ch_layout.nb_channels;
        av_channel_layout_copy(&stream.layout, &parameters->ch_layout);
        stream.sampleRate = parameters->sample_rate;
        stream.primaries = parameters->color_primaries;
        stream.transfer = parameters->color_trc;
        stream.matrix = parameters->color_space;
        stream.range = parameters->color_range;
        stream.fieldOrder = parameters->field_order;
        stream.sampleAspectRatio = source->sample_aspect_ratio;
        stream.timeBase = source->time_base;
        stream.startTime = source->start_time;
        if (parameters->extradata != nullptr) {
            stream.extradata.assign(parameters->extradata,
                                    parameters->extradata + parameters->extradata_size);
        }
        stream.metadata = dictionary(source->metadata);
        movie.streams.push_back(std::move(stream));
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        Packet out;
        out.pts = packet->pts;
        out.dts = packet->dts;
        out.duration = packet->duration;
        out.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        out.data.assign(packet->data, packet->data + packet->size);
        movie.streams[static_cast<std::size_t>(packet->stream_index)].packets.push_back(std::move(out));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return movie;
}

int decodedFrameCount(const Stream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codec);
    if (codec == nullptr) {
        return -1;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> owner(&context, avcodec_free_context);
    if (!stream.extradata.empty()) {
        context->extradata =
            static_cast<std::uint8_t*>(av_mallocz(stream.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::copy(stream.extradata.begin(), stream.extradata.end(), context->extradata);
        context->extradata_size = static_cast<int>(stream.extradata.size());
    }
    context->codec_tag = ((stream.codecTag >> 24) & 0xFF) | ((stream.codecTag >> 8) & 0xFF00) |
                         ((stream.codecTag << 8) & 0xFF0000) | (stream.codecTag << 24);
    if (stream.sampleRate > 0) {
        context->sample_rate = stream.sampleRate;
        av_channel_layout_copy(&context->ch_layout, &stream.layout);
    }
    if (avcodec_open2(context, codec, nullptr) < 0) {
        return -1;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int decoded = 0;
    bool failed = false;
    const auto drain = [&] {
        while (avcodec_receive_frame(context, frame) >= 0) {
            decoded += stream.type == AVMEDIA_TYPE_AUDIO ? frame->nb_samples : 1;
            av_frame_unref(frame);
        }
    };
    for (const auto& source : stream.packets) {
        av_new_packet(packet, static_cast<int>(source.data.size()));
        std::copy(source.data.begin(), source.data.end(), packet->data);
        packet->pts = source.pts;
        packet->dts = source.dts;
        failed = failed || avcodec_send_packet(context, packet) < 0;
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    return failed ? -1 : decoded;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::vector<std::uint8_t> bytes(error ? 0 : static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& file, std::uint64_t offset) {
    return (static_cast<std::uint32_t>(file[offset]) << 24) |
           (static_cast<std::uint32_t>(file[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(file[offset + 2]) << 8) | file[offset + 3];
}

std::uint16_t bigEndian16(const std::vector<std::uint8_t>& file, std::uint64_t offset) {
    return static_cast<std::uint16_t>((file[offset] << 8) | file[offset + 1]);
}

std::uint32_t fourCC(const char* code) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<unsigned char>(code[3]);
}

std::vector<Box> boxesIn(const std::vector<std::uint8_t>& file, std::uint64_t start, std::uint64_t end) {
    std::vector<Box> boxes;
    std::uint64_t offset = start;
    while (offset + 8 <= end) {
        std::uint64_t size = bigEndian32(file, offset);
        std::uint64_t header = 8;
        if (size == 1) {
            if (offset + 16 > end) {
                break;
            }
            size = (static_cast<std::uint64_t>(bigEndian32(file, offset + 8)) << 32) |
                   bigEndian32(file, offset + 12);
            header = 16;
        } else if (size == 0) {
            size = end - offset;
        }
        if (size < header || size > end - offset) {
            break;
        }
        boxes.push_back({bigEndian32(file, offset + 4), offset, offset + header, offset + size});
        offset += size;
    }
    return boxes;
}

std::optional<Box> findBox(const std::vector<std::uint8_t>& file, const Box& parent, const std::string& path,
                           std::size_t index) {
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    // Full boxes whose children follow their version and flags, and sample descriptions.
    std::uint64_t skip = 0;
    if (parent.type == fourCC("stsd") || parent.type == fourCC("dref")) {
        skip = 8;
    } else if (parent.type == fourCC("lpcm")) {
        skip = 64; // sound description, version 2
    } else {
        for (const char* video : {"apch", "apcn", "apcs", "apco", "ap4h", "avc1", "hvc1", "AVdh"}) {
            skip = parent.type == fourCC(video) ? 78 : skip;
        }
    }
    std::size_t seen = 0;
    for (const Box& box : boxesIn(file, parent.payloadStart + skip, parent.end)) {
        if (box.type != fourCC(head.c_str()) || seen++ != index) {
            continue;
        }
        if (slash == std::string::npos) {
            return box;
        }
        return findBox(file, box, path.substr(slash + 1), 0);
    }
    return std::nullopt;
}

EditList editListOf(const std::vector<std::uint8_t>& file, const Box& moov, std::size_t trackIndex) {
    EditList list;
    if (const auto header = findBox(file, moov, "mvhd")) {
        const bool wide = file[header->payloadStart] == 1;
        list.movieTimescale = bigEndian32(file, header->payloadStart + (wide ? 20 : 12));
    }
    const auto trak = findBox(file, moov, "trak", trackIndex);
    const auto elst = trak ? findBox(file, *trak, "edts/elst") : std::nullopt;
    if (!elst) {
        return list;
    }
    const bool wide = file[elst->payloadStart] == 1;
    const std::uint32_t count = bigEndian32(file, elst->payloadStart + 4);
    std::uint64_t offset = elst->payloadStart + 8;
    const auto read64 = [&](std::uint64_t at) {
        return (static_cast<std::uint64_t>(bigEndian32(file, at)) << 32) | bigEndian32(file, at + 4);
    };
    for (std::uint32_t index = 0; index < count && offset + (wide ? 20 : 12) <= elst->end; ++index) {
        if (wide) {
            list.entries.push_back(
                {static_cast<std::int64_t>(read64(offset)), static_cast<std::int64_t>(read64(offset + 8))});
            offset += 20;
        } else {
            list.entries.push_back(
                {bigEndian32(file, offset), static_cast<std::int32_t>(bigEndian32(file, offset + 4))});
            offset += 12;
        }
    }
    return list;
}

} // namespace qm_movie_test
