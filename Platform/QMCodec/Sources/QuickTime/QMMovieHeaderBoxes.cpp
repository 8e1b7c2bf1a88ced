#include "QuickTime/QMMovieHeaderBoxes.h"

#include "Color/QMColorTagCodePoints.h"

#include <QMCodec/QuickTime/QMQuickTimeBoxWriter.h>
#include <algorithm>
#include <bit>
#include <limits>

namespace {

constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();

std::int64_t toMovieTicks(std::int64_t ticks, std::int32_t from, std::int32_t to,
                          QMMediaTimeRounding rounding) {
    const QMMediaTime converted = QMMediaTimeConvertScale(QMMediaTime::make(ticks, from), to, rounding);
    return converted.isNumeric() ? converted.value : 0;
}

std::uint32_t handlerOf(QMMovieTrackKind kind) {
    switch (kind) {
    case QMMovieTrackKind::video:
        return QMBoxType("vide");
    case QMMovieTrackKind::audio:
        return QMBoxType("soun");
    case QMMovieTrackKind::timecode:
        return QMBoxType("tmcd");
    case QMMovieTrackKind::chapters:
        return QMBoxType("text");
    }
    return 0;
}

// A version 0 or 1 header field pair: 32-bit times and duration, or 64-bit ones when needed.
bool needsVersion1(std::uint64_t duration) {
    return duration > kMax32;
}

void writeTimes(QMQuickTimeBoxWriter& out, bool version1, std::uint64_t creation) {
    if (version1) {
        out.u64(creation);
        out.u64(creation);
    } else {
        out.u32(static_cast<std::uint32_t>(creation));
        out.u32(static_cast<std::uint32_t>(creation));
    }
}

void writeMovieHeader(QMQuickTimeBoxWriter& out, const QMMovieHeaderContext& context, std::uint64_t duration,
                      std::uint32_t nextTrackID) {
    const bool version1 = needsVersion1(duration) || context.creationTime > kMax32;
    out.beginFullBox(QMBoxType("mvhd"), version1 ? 1 : 0, 0);
    writeTimes(out, version1, context.creationTime);
    out.u32(static_cast<std::uint32_t>(context.movieTimescale));
    version1 ? out.u64(duration) : out.u32(static_cast<std::uint32_t>(duration));
    out.u32(0x00010000); // preferred rate 1.0
    out.u16(0x0100);     // preferred volume 1.0
    out.zeros(10);
    out.identityMatrix();
    out.zeros(24); // preview, poster, selection and current times
    out.u32(nextTrackID);
    out.endBox();
}

// The data atom of a metadata value, with its type and locale.
void writeDataBox(QMQuickTimeBoxWriter& out, const QMMovieMetadataItem& item) {
    out.beginBox(QMBoxType("data"));
    out.u32(static_cast<std::uint32_t>(item.value.type));
    const std::uint16_t country =
        item.country.size() == 2
            ? static_cast<std::uint16_t>((static_cast<unsigned char>(item.country[0]) << 8) |
                                         static_cast<unsigned char>(item.country[1]))
            : 0;
    const std::uint16_t language = item.language.empty() ? 0 : QMPackedLanguageCode(item.language);
    out.u16(country);
    out.u16(language);
    out.bytes(item.value.bytes);
    out.endBox();
}

// Items of the QuickTime metadata key space: a metadata box with its handler, keys and values.
void writeMetadataBox(QMQuickTimeBoxWriter& out, const std::vector<QMMovieMetadataItem>& items) {
    std::vector<const QMMovieMetadataItem*> keyed;
    for (const auto& item : items) {
        if (item.keySpace == QMMovieMetadataItem::KeySpace::quickTimeMetadata) {
            keyed.push_back(&item);
        }
    }
    if (keyed.empty()) {
        return;
    }
    out.beginBox(QMBoxType("meta"));
    out.beginFullBox(QMBoxType("hdlr"), 0, 0);
    out.u32(0);
    out.fourCC(QMBoxType("mdta"));
    out.zeros(12);
    out.u8(0); // empty name
    out.endBox();
    out.beginFullBox(QMBoxType("keys"), 0, 0);
    out.u32(static_cast<std::uint32_t>(keyed.size()));
    for (const auto* item : keyed) {
        out.beginBox(QMBoxType("mdta"));
        out.text(item->key);
        out.endBox();
    }
    out.endBox();
    out.beginBox(QMBoxType("ilst"));
    for (std::size_t index = 0; index < keyed.size(); ++index) {
        out.beginBox(static_cast<std::uint32_t>(index + 1));
        writeDataBox(out, *keyed[index]);
        out.endBox();
    }
    out.endBox();
    out.endBox();
}

// Items of the user data key space: text atoms with their language.
void writeUserDataBox(QMQuickTimeBoxWriter& out, const std::vector<QMMovieMetadataItem>& items) {
    bool open = false;
    for (const auto& item : items) {
        if (item.keySpace != QMMovieMetadataItem::KeySpace::quickTimeUserData) {
            continue;
        }
        const auto type = QMUserDataItemType(item.key);
        if (!type || item.value.bytes.size() > 0xFFFF) {
            continue;
        }
        if (!open) {
            out.beginBox(QMBoxType("udta"));
            open = true;
        }
        out.beginBox(*type);
        out.u16(static_cast<std::uint16_t>(item.value.bytes.size()));
        out.u16(QMPackedLanguageCode(item.language.empty() ? "und" : item.language));
        out.bytes(item.value.bytes);
        out.endBox();
    }
    if (open) {
        out.endBox();
    }
}

void writeColorBox(QMQuickTimeBoxWriter& out, const QMVideoColorExtensions& color) {
    if (color.colorPrimaries.empty() && color.transferFunction.empty() && color.yCbCrMatrix.empty() &&
        !color.fullRange.has_value()) {
        return;
    }
    // 'nclx' carries the sample range; 'nclc' is the QuickTime form without it.
    out.beginBox(QMBoxType("colr"));
    out.fourCC(color.fullRange.has_value() ? QMBoxType("nclx") : QMBoxType("nclc"));
    out.u16(QMColorPrimariesCodePoint(color.colorPrimaries));
    out.u16(QMTransferFunctionCodePoint(color.transferFunction));
    out.u16(QMYCbCrMatrixCodePoint(color.yCbCrMatrix));
    if (color.fullRange.has_value()) {
        out.u8(*color.fullRange ? 0x80 : 0);
    }
    out.endBox();
}

void writeFieldBox(QMQuickTimeBoxWriter& out, const QMVideoFieldInfo& fields) {
    std::uint8_t detail = 0;
    switch (fields.detail) {
    case QMVideoFieldInfo::Detail::none:
        detail = 0;
        break;
    case QMVideoFieldInfo::Detail::temporalTopFirst:
        detail = 1;
        break;
    case QMVideoFieldInfo::Detail::temporalBottomFirst:
        detail = 6;
        break;
    case QMVideoFieldInfo::Detail::spatialFirstLineEarly:
        detail = 9;
        break;
    case QMVideoFieldInfo::Detail::spatialFirstLineLate:
        detail = 14;
        break;
    }
    out.beginBox(QMBoxType("fiel"));
    out.u8(static_cast<std::uint8_t>(std::clamp(fields.fieldCount, 1, 2)));
    out.u8(fields.fieldCount == 2 ? detail : 0);
    out.endBox();
}

bool isProRes(std::uint32_t codec) {
    return codec == kQMVideoCodecProRes422Proxy || codec == kQMVideoCodecProRes422LT ||
           codec == kQMVideoCodecProRes422 || codec == kQMVideoCodecProRes422HQ ||
           codec == kQMVideoCodecProRes4444;
}

void writeVideoSampleEntry(QMQuickTimeBoxWriter& out, const QMMovieTrack& track) {
    const QMVideoFormat& video = *track.settings.format->video();
    out.beginBox(track.sampleEntryType);
    out.zeros(6);
    out.u16(1); // data reference index
    out.u16(0); // version
    out.u16(0); // revision
    out.u32(0); // vendor
    // Temporal and spatial quality: the intra codecs declare the highest spatial quality.
    out.u32(0);
    out.u32(isProRes(video.codec) || video.codec == kQMVideoCodecDNxHR ? 0x00000400 : 0x00000200);
    out.u16(static_cast<std::uint16_t>(video.width));
    out.u16(static_cast<std::uint16_t>(video.height));
    out.u32(0x00480000); // 72 dpi
    out.u32(0x00480000);
    out.u32(0);
    out.u16(1); // frames per sample
    out.fixedPascalString(video.formatName, 32);
    out.u16(static_cast<std::uint16_t>(video.depth));
    out.i16(-1); // no colour table

    if (video.codec == kQMVideoCodecH264) {
        out.beginBox(QMBoxType("avcC"));
        out.bytes(track.decoderConfiguration);
        out.endBox();
    } else if (video.codec == kQMVideoCodecHEVC) {
        out.beginBox(QMBoxType("hvcC"));
        out.bytes(track.decoderConfiguration);
        out.endBox();
    } else if (video.codec == kQMVideoCodecDNxHR) {
        // The atoms DNx decoders of other systems look for: the sample range, and the frames'
        // compression ID once the first frame has told it.
        out.beginBox(QMBoxType("ACLR"));
        out.fourCC(QMBoxType("ACLR"));
        out.fourCC(QMBoxType("0001"));
        out.u32(video.color.fullRange.value_or(false) ? 1 : 2);
        out.u32(0);
        out.endBox();
        if (track.dnxCompressionID) {
            out.beginBox(QMBoxType("ADHR"));
            out.fourCC(QMBoxType("0001"));
            out.u32(*track.dnxCompressionID);
            out.u32(0);
            out.u32(1);
            out.u32(0);
            out.u32(0);
            out.endBox();
        }
    }
    writeColorBox(out, video.color);
    writeFieldBox(out, video.fields);
    if (const auto& aspect = track.settings.pixelAspectRatio) {
        out.beginBox(QMBoxType("pasp"));
        out.u32(aspect->horizontalSpacing);
        out.u32(aspect->verticalSpacing);
        out.endBox();
    }
    if (const auto& aperture = track.settings.cleanAperture) {
        out.beginBox(QMBoxType("clap"));
        out.u32(aperture->widthNumerator);
        out.u32(aperture->widthDenominator);
        out.u32(aperture->heightNumerator);
        out.u32(aperture->heightDenominator);
        out.i32(aperture->horizontalOffsetNumerator);
        out.u32(aperture->horizontalOffsetDenominator);
        out.i32(aperture->verticalOffsetNumerator);
        out.u32(aperture->verticalOffsetDenominator);
        out.endBox();
    }
    out.endBox();
}

void writeChannelLayout(QMQuickTimeBoxWriter& out, const QMAudioFormat& audio) {
    const QMAudioChannelLayout& layout = audio.channelLayout;
    out.beginFullBox(QMBoxType("chan"), 0, 0);
    const bool described = layout.tag == QMAudioChannelLayout::useChannelDescriptions;
    out.u32(described && layout.channelLabels.empty() ? QMAudioChannelLayout::discreteInOrder(audio.channels)
                                                      : layout.tag);
    out.u32(0); // channel bitmap
    if (described && !layout.channelLabels.empty()) {
        out.u32(static_cast<std::uint32_t>(layout.channelLabels.size()));
        for (std::uint32_t label : layout.channelLabels) {
            out.u32(label);
            out.u32(0);
            out.zeros(12);
        }
    } else {
        out.u32(0);
    }
    out.endBox();
}

// Linear PCM in the version 2 sound description, whose flags say integer or float, byte order
// and packing; the channel layout follows in 'chan'.
void writeAudioSampleEntry(QMQuickTimeBoxWriter& out, const QMMovieTrack& track) {
    const QMAudioFormat& audio = *track.settings.format->audio();
    out.beginBox(QMBoxType("lpcm"));
    out.zeros(6);
    out.u16(1);
    out.u16(2); // version
    out.u16(0);
    out.u32(0);
    out.u16(3);
    out.u16(16);
    out.i16(-2);
    out.u16(0);
    out.u32(0x00010000);
    out.u32(72); // size of the version 2 fields
    out.u64(std::bit_cast<std::uint64_t>(audio.sampleRate));
    out.u32(audio.channels);
    out.u32(0x7F000000);
    out.u32(audio.bitsPerChannel);
    const std::uint32_t isFloat = 1;
    const std::uint32_t isBigEndian = 2;
    const std::uint32_t isSignedInteger = 4;
    const std::uint32_t isPacked = 8;
    out.u32((audio.isFloat ? isFloat : isSignedInteger) | (audio.isBigEndian ? isBigEndian : 0) | isPacked);
    out.u32(audio.bytesPerFrame());
    out.u32(1); // frames per packet
    writeChannelLayout(out, audio);
    out.endBox();
}

// AAC in the version 0 sound description; the decoder's AudioSpecificConfig, which also gives the
// channel configuration, rides in an 'esds' elementary stream descriptor (short descriptor
// lengths: the config is at most 100 bytes).
void writeAACSampleEntry(QMQuickTimeBoxWriter& out, const QMMovieTrack& track) {
    const QMAudioFormat& audio = *track.settings.format->audio();
    const auto& config = audio.decoderConfiguration;
    const auto configSize = static_cast<std::uint8_t>(config.size());
    out.beginBox(QMBoxType("mp4a"));
    out.zeros(6);
    out.u16(1);
    out.u16(0); // version
    out.u16(0);
    out.u32(0);
    out.u16(static_cast<std::uint16_t>(audio.channels));
    out.u16(16);
    out.i16(0);
    out.u16(0);
    out.u32(static_cast<std::uint32_t>(audio.sampleRate) << 16);

    out.beginFullBox(QMBoxType("esds"), 0, 0);
    out.u8(0x03); // elementary stream descriptor
    out.u8(static_cast<std::uint8_t>(23 + configSize));
    out.u16(0); // stream ID
    out.u8(0);
    out.u8(0x04); // decoder configuration descriptor
    out.u8(static_cast<std::uint8_t>(15 + configSize));
    out.u8(0x40);            // MPEG-4 audio
    out.u8((0x05 << 2) | 1); // audio stream
    out.u24(768 * audio.channels);
    out.u32(0);   // maximum bit rate: not known ahead
    out.u32(0);   // average bit rate
    out.u8(0x05); // decoder specific information
    out.u8(configSize);
    out.bytes(config);
    out.u8(0x06); // sync layer configuration: predefined for MP4
    out.u8(1);
    out.u8(0x02);
    out.endBox();
    out.endBox();
}

void writeTimecodeSampleEntry(QMQuickTimeBoxWriter& out, const QMMovieTrack& track) {
    const QMTimecodeFormat& timecode = *track.settings.format->timecode();
    out.beginBox(track.sampleEntryType);
    out.zeros(6);
    out.u16(1);
    out.u32(0);
    out.u32(timecode.flags);
    out.u32(static_cast<std::uint32_t>(track.timescale));
    const QMMediaTime frame = QMMediaTimeConvertScale(timecode.frameDuration, track.timescale);
    out.u32(frame.isNumeric() ? static_cast<std::uint32_t>(frame.value) : 0);
    out.u8(static_cast<std::uint8_t>(timecode.frameQuanta));
    out.u8(0);
    out.endBox();
}

void writeTextSampleEntry(QMQuickTimeBoxWriter& out) {
    out.beginBox(QMBoxType("text"));
    out.zeros(6);
    out.u16(1);
    out.u32(0);   // display flags
    out.u32(1);   // justification: centred
    out.zeros(6); // background colour
    out.zeros(8); // default text box
    out.zeros(8);
    out.u16(0); // font number
    out.u16(0); // font face
    out.u8(0);
    out.u16(0);
    out.u16(0xFFFF); // foreground colour white
    out.u16(0xFFFF);
    out.u16(0xFFFF);
    out.u8(0); // no font name
    out.endBox();
}

void writeSampleDescription(QMQuickTimeBoxWriter& out, const QMMovieTrack& track) {
    out.beginFullBox(QMBoxType("stsd"), 0, 0);
    out.u32(1);
    switch (track.kind) {
    case QMMovieTrackKind::video:
        writeVideoSampleEntry(out, track);
        break;
    case QMMovieTrackKind::audio:
        if (track.sampleEntryType == QMBoxType("mp4a")) {
            writeAACSampleEntry(out, track);
        } else {
            writeAudioSampleEntry(out, track);
        }
        break;
    case QMMovieTrackKind::timecode:
        writeTimecodeSampleEntry(out, track);
        break;
    case QMMovieTrackKind::chapters:
        writeTextSampleEntry(out);
        break;
    }
    out.endBox();
}

void writeSampleTables(QMQuickTimeBoxWriter& out, const QMMovieTrack& track, bool complete) {
    out.beginBox(QMBoxType("stbl"));
    writeSampleDescription(out, track);

    out.beginFullBox(QMBoxType("stts"), 0, 0);
    out.u32(complete ? static_cast<std::uint32_t>(track.timeToSample.size()) : 0);
    if (complete) {
        for (const auto& [count, delta] : track.timeToSample) {
            out.u32(count);
            out.u32(delta);
        }
    }
    out.endBox();

    if (complete && track.keepsSyncTable && !track.allSamplesSync) {
        out.beginFullBox(QMBoxType("stss"), 0, 0);
        out.u32(static_cast<std::uint32_t>(track.syncSamples.size()));
        for (std::uint32_t number : track.syncSamples) {
            out.u32(number);
        }
        out.endBox();
    }

    // Sample-to-chunk: one entry wherever the number of samples per chunk changes.
    out.beginFullBox(QMBoxType("stsc"), 0, 0);
    const std::size_t countAt = out.position();
    out.u32(0);
    std::uint32_t entries = 0;
    if (complete) {
        std::uint32_t previous = 0;
        for (std::size_t index = 0; index < track.chunks.size(); ++index) {
            if (track.chunks[index].samples != previous) {
                previous = track.chunks[index].samples;
                out.u32(static_cast<std::uint32_t>(index + 1));
                out.u32(previous);
                out.u32(1);
                ++entries;
            }
        }
    }
    out.patchU32(countAt, entries);
    out.endBox();

    out.beginFullBox(QMBoxType("stsz"), 0, 0);
    if (!complete || track.sampleCount == 0) {
        out.u32(0);
        out.u32(0);
    } else if (track.uniformSampleSize) {
        out.u32(*track.uniformSampleSize);
        out.u32(static_cast<std::uint32_t>(track.sampleCount));
    } else {
        out.u32(0);
        out.u32(static_cast<std::uint32_t>(track.sampleCount));
        for (std::uint32_t size : track.sampleSizes) {
            out.u32(size);
        }
    }
    out.endBox();

    const bool wide =
        complete && std::any_of(track.chunks.begin(), track.chunks.end(),
                                [](const QMMovieChunk& chunk) { return chunk.offset > kMax32; });
    out.beginFullBox(wide ? QMBoxType("co64") : QMBoxType("stco"), 0, 0);
    out.u32(complete ? static_cast<std::uint32_t>(track.chunks.size()) : 0);
    if (complete) {
        for (const auto& chunk : track.chunks) {
            wide ? out.u64(chunk.offset) : out.u32(static_cast<std::uint32_t>(chunk.offset));
        }
    }
    out.endBox();
    out.endBox();
}

void writeBaseMediaInfo(QMQuickTimeBoxWriter& out) {
    out.beginFullBox(QMBoxType("gmin"), 0, 0);
    out.u16(0x0040); // graphics mode: dither copy
    out.u16(0x8000);
    out.u16(0x8000);
    out.u16(0x8000);
    out.i16(0); // balance
    out.u16(0);
    out.endBox();
}

void writeMediaInformation(QMQuickTimeBoxWriter& out, const QMMovieTrack& track, bool complete) {
    out.beginBox(QMBoxType("minf"));
    switch (track.kind) {
    case QMMovieTrackKind::video:
        out.beginFullBox(QMBoxType("vmhd"), 0, 1);
        out.u16(0x0040);
        out.u16(0x8000);
        out.u16(0x8000);
        out.u16(0x8000);
        out.endBox();
        break;
    case QMMovieTrackKind::audio:
        out.beginFullBox(QMBoxType("smhd"), 0, 0);
        out.i16(0);
        out.u16(0);
        out.endBox();
        break;
    case QMMovieTrackKind::timecode:
        out.beginBox(QMBoxType("gmhd"));
        writeBaseMediaInfo(out);
        out.beginBox(QMBoxType("tmcd"));
        out.beginFullBox(QMBoxType("tcmi"), 0, 0);
        out.u16(0);  // font
        out.u16(0);  // face
        out.u16(12); // size
        out.u16(0);
        out.u16(0xFFFF);
        out.u16(0xFFFF);
        out.u16(0xFFFF);
        out.u16(0);
        out.u16(0);
        out.u16(0);
        out.u8(0); // no font name
        out.endBox();
        out.endBox();
        out.endBox();
        break;
    case QMMovieTrackKind::chapters:
        out.beginBox(QMBoxType("gmhd"));
        writeBaseMediaInfo(out);
        out.beginBox(QMBoxType("text"));
        out.identityMatrix();
        out.endBox();
        out.endBox();
        break;
    }
    out.beginBox(QMBoxType("dinf"));
    out.beginFullBox(QMBoxType("dref"), 0, 0);
    out.u32(1);
    out.beginFullBox(QMBoxType("alis"), 0, 1); // the media is in this file
    out.endBox();
    out.endBox();
    out.endBox();
    writeSampleTables(out, track, complete);
    out.endBox();
}

void writeTrack(QMQuickTimeBoxWriter& out, const QMMovieTrack& track, const QMMovieHeaderContext& context) {
    const bool complete = context.complete;
    const std::vector<QMMovieEdit> edits =
        complete ? QMMovieEditsOfTrack(track, context.movieTimescale) : std::vector<QMMovieEdit>{};
    std::uint64_t trackDuration = 0;
    for (const auto& edit : edits) {
        trackDuration += static_cast<std::uint64_t>(edit.duration);
    }
    const std::uint64_t mediaDuration = complete ? static_cast<std::uint64_t>(track.mediaDuration) : 0;

    out.beginBox(QMBoxType("trak"));
    const bool headerVersion1 = needsVersion1(trackDuration) || context.creationTime > kMax32;
    // Enabled and in the movie, except the chapter track, which players only read.
    out.beginFullBox(QMBoxType("tkhd"), headerVersion1 ? 1 : 0,
                     track.kind == QMMovieTrackKind::chapters ? 0 : 3);
    writeTimes(out, headerVersion1, context.creationTime);
    out.u32(track.id);
    out.u32(0);
    headerVersion1 ? out.u64(trackDuration) : out.u32(static_cast<std::uint32_t>(trackDuration));
    out.zeros(8);
    out.i16(0); // layer
    out.i16(0); // alternate group: every track plays
    out.u16(track.kind == QMMovieTrackKind::audio ? 0x0100 : 0);
    out.u16(0);
    out.identityMatrix();
    if (track.kind == QMMovieTrackKind::video) {
        const QMVideoFormat& video = *track.settings.format->video();
        std::uint64_t width = static_cast<std::uint64_t>(video.width);
        if (const auto& aspect = track.settings.pixelAspectRatio; aspect && aspect->verticalSpacing > 0) {
            width = width * aspect->horizontalSpacing / aspect->verticalSpacing;
        }
        out.u32(static_cast<std::uint32_t>(std::min<std::uint64_t>(width, 0xFFFF) << 16));
        out.u32(static_cast<std::uint32_t>(video.height) << 16);
    } else {
        out.u32(0);
        out.u32(0);
    }
    out.endBox();

    if (complete && !edits.empty()) {
        const bool wide = std::any_of(edits.begin(), edits.end(), [](const QMMovieEdit& edit) {
            return static_cast<std::uint64_t>(edit.duration) > kMax32 ||
                   edit.mediaTime > std::int64_t{0x7FFFFFFF};
        });
        out.beginBox(QMBoxType("edts"));
        out.beginFullBox(QMBoxType("elst"), wide ? 1 : 0, 0);
        out.u32(static_cast<std::uint32_t>(edits.size()));
        for (const auto& edit : edits) {
            if (wide) {
                out.u64(static_cast<std::uint64_t>(edit.duration));
                out.u64(static_cast<std::uint64_t>(edit.mediaTime));
            } else {
                out.u32(static_cast<std::uint32_t>(edit.duration));
                out.i32(static_cast<std::int32_t>(edit.mediaTime));
            }
            out.u32(0x00010000); // rate 1.0
        }
        out.endBox();
        out.endBox();
    }

    if (!track.timecodeTargets.empty() || !track.chapterTargets.empty()) {
        out.beginBox(QMBoxType("tref"));
        if (!track.timecodeTargets.empty()) {
            out.beginBox(QMBoxType("tmcd"));
            for (QMMovieTrackID target : track.timecodeTargets) {
                out.u32(target);
            }
            out.endBox();
        }
        if (!track.chapterTargets.empty()) {
            out.beginBox(QMBoxType("chap"));
            for (QMMovieTrackID target : track.chapterTargets) {
                out.u32(target);
            }
            out.endBox();
        }
        out.endBox();
    }

    out.beginBox(QMBoxType("mdia"));
    const bool mediaVersion1 = needsVersion1(mediaDuration) || context.creationTime > kMax32;
    out.beginFullBox(QMBoxType("mdhd"), mediaVersion1 ? 1 : 0, 0);
    writeTimes(out, mediaVersion1, context.creationTime);
    out.u32(static_cast<std::uint32_t>(track.timescale));
    mediaVersion1 ? out.u64(mediaDuration) : out.u32(static_cast<std::uint32_t>(mediaDuration));
    out.u16(QMPackedLanguageCode(track.settings.language.empty() ? "und" : track.settings.language));
    out.u16(0); // quality
    out.endBox();

    out.beginFullBox(QMBoxType("hdlr"), 0, 0);
    out.fourCC(QMBoxType("mhlr"));
    out.fourCC(handlerOf(track.kind));
    out.zeros(12);
    out.pascalString(track.settings.name);
    out.endBox();

    if (!track.settings.extendedLanguage.empty()) {
        out.beginFullBox(QMBoxType("elng"), 0, 0);
        out.text(track.settings.extendedLanguage);
        out.u8(0);
        out.endBox();
    }
    writeMediaInformation(out, track, complete);
    out.endBox();

    writeMetadataBox(out, track.settings.metadata);
    out.endBox();
}

} // namespace

std::optional<std::uint32_t> QMUserDataItemType(const std::string& key) {
    std::string bytes = key;
    // "©" in UTF-8 is C2 A9; the item type holds it as the single byte A9.
    if (bytes.size() == 5 && static_cast<unsigned char>(bytes[0]) == 0xC2 &&
        static_cast<unsigned char>(bytes[1]) == 0xA9) {
        bytes.erase(0, 1);
    }
    if (bytes.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t type = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        const bool copyright = index == 0 && byte == 0xA9;
        if (!copyright && (byte < 0x20 || byte > 0x7E)) {
            return std::nullopt;
        }
        type = (type << 8) | byte;
    }
    return type;
}

std::vector<QMMovieEdit> QMMovieEditsOfTrack(const QMMovieTrack& track, std::int32_t movieTimescale) {
    std::vector<QMMovieEdit> edits;
    std::int64_t cursor = 0;
    for (QMMovieMediaSegment segment : track.segments) {
        // Each AAC sample was placed the priming later than its time, so the media that plays at
        // a segment's start lies the priming further on.
        segment.mediaStart += track.primingTicks;
        segment.duration -= track.primingTicks;
        if (segment.duration <= 0) {
            continue;
        }
        const std::int64_t start = toMovieTicks(segment.presentationStart, track.timescale, movieTimescale,
                                                QMMediaTimeRounding::halfAwayFromZero);
        // The end rounds up so that no media is cut off.
        const std::int64_t end = toMovieTicks(segment.presentationStart + segment.duration, track.timescale,
                                              movieTimescale, QMMediaTimeRounding::towardPositiveInfinity);
        if (start > cursor) {
            edits.push_back({start - cursor, -1});
            cursor = start;
        }
        if (end > cursor) {
            edits.push_back({end - cursor, segment.mediaStart});
            cursor = end;
        }
    }
    const std::int64_t marked = toMovieTicks(track.presentationEnd, track.timescale, movieTimescale,
                                             QMMediaTimeRounding::towardPositiveInfinity);
    if (!edits.empty() && marked > cursor) {
        edits.push_back({marked - cursor, -1});
    }
    return edits;
}

std::int64_t QMMovieTrackEnd(const QMMovieTrack& track, std::int32_t movieTimescale) {
    std::int64_t end = 0;
    for (const auto& edit : QMMovieEditsOfTrack(track, movieTimescale)) {
        end += edit.duration;
    }
    return end;
}

std::vector<std::uint8_t> QMBuildFileTypeBox() {
    QMQuickTimeBoxWriter out;
    out.beginBox(QMBoxType("ftyp"));
    out.fourCC(QMBoxType("qt  "));
    out.u32(0x20050300);
    out.fourCC(QMBoxType("qt  "));
    out.endBox();
    return out.take();
}

std::vector<std::uint8_t> QMBuildMovieBox(const QMMovieHeaderContext& context) {
    const auto& tracks = *context.tracks;
    std::uint64_t duration = 0;
    if (context.complete) {
        for (const auto& track : tracks) {
            duration = std::max(duration,
                                static_cast<std::uint64_t>(QMMovieTrackEnd(track, context.movieTimescale)));
        }
    }
    QMQuickTimeBoxWriter out;
    out.beginBox(QMBoxType("moov"));
    writeMovieHeader(out, context, duration, static_cast<std::uint32_t>(tracks.size() + 1));
    for (const auto& track : tracks) {
        writeTrack(out, track, context);
    }
    if (!context.complete) {
        // Fragment defaults: every sample's values are in the fragment headers.
        out.beginBox(QMBoxType("mvex"));
        for (const auto& track : tracks) {
            out.beginFullBox(QMBoxType("trex"), 0, 0);
            out.u32(track.id);
            out.u32(1);
            out.u32(0);
            out.u32(0);
            out.u32(0);
            out.endBox();
        }
        out.endBox();
    }
    writeUserDataBox(out, *context.metadata);
    writeMetadataBox(out, *context.metadata);
    out.endBox();
    return out.take();
}

std::vector<std::uint8_t> QMBuildMovieFragmentBox(std::uint32_t sequenceNumber, std::uint64_t dataStart,
                                                  const std::vector<QMMovieTrack>& tracks) {
    QMQuickTimeBoxWriter out;
    out.beginBox(QMBoxType("moof"));
    out.beginFullBox(QMBoxType("mfhd"), 0, 0);
    out.u32(sequenceNumber);
    out.endBox();
    for (const auto& track : tracks) {
        if (track.fragmentChunks.empty()) {
            continue;
        }
        // Values shared by every sample of the fragment go into the track fragment's defaults.
        const QMMovieSampleRun& first = track.fragmentChunks.front().runs.front();
        bool sameSize = true;
        bool sameDuration = true;
        bool sameFlags = true;
        for (const auto& chunk : track.fragmentChunks) {
            for (const auto& run : chunk.runs) {
                sameSize = sameSize && run.size == first.size;
                sameDuration = sameDuration && run.duration == first.duration;
                sameFlags = sameFlags && run.flags == first.flags;
            }
        }
        out.beginBox(QMBoxType("traf"));
        const std::uint32_t baseDataOffset = 0x000001;
        const std::uint32_t defaultDuration = 0x000008;
        const std::uint32_t defaultSize = 0x000010;
        const std::uint32_t defaultFlags = 0x000020;
        out.beginFullBox(QMBoxType("tfhd"), 0,
                         baseDataOffset | (sameDuration ? defaultDuration : 0) |
                             (sameSize ? defaultSize : 0) | (sameFlags ? defaultFlags : 0));
        out.u32(track.id);
        out.u64(dataStart);
        if (sameDuration) {
            out.u32(first.duration);
        }
        if (sameSize) {
            out.u32(first.size);
        }
        if (sameFlags) {
            out.u32(first.flags);
        }
        out.endBox();
        out.beginFullBox(QMBoxType("tfdt"), 1, 0);
        out.u64(static_cast<std::uint64_t>(track.fragmentDecodeStart));
        out.endBox();
        for (const auto& chunk : track.fragmentChunks) {
            std::uint32_t count = 0;
            for (const auto& run : chunk.runs) {
                count += run.count;
            }
            const std::uint32_t dataOffset = 0x000001;
            const std::uint32_t perSampleDuration = 0x000100;
            const std::uint32_t perSampleSize = 0x000200;
            const std::uint32_t perSampleFlags = 0x000400;
            out.beginFullBox(QMBoxType("trun"), 0,
                             dataOffset | (sameDuration ? 0 : perSampleDuration) |
                                 (sameSize ? 0 : perSampleSize) | (sameFlags ? 0 : perSampleFlags));
            out.u32(count);
            out.i32(static_cast<std::int32_t>(chunk.offset - dataStart));
            if (!(sameDuration && sameSize && sameFlags)) {
                for (const auto& run : chunk.runs) {
                    for (std::uint32_t index = 0; index < run.count; ++index) {
                        if (!sameDuration) {
                            out.u32(run.duration);
                        }
                        if (!sameSize) {
                            out.u32(run.size);
                        }
                        if (!sameFlags) {
                            out.u32(run.flags);
                        }
                    }
                }
            }
            out.endBox();
        }
        out.endBox();
    }
    out.endBox();
    return out.take();
}
