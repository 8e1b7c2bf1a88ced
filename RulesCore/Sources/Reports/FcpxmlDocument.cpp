// The FCPXML 1.10 shot report of a day: one event holding every take as an asset clip, with its
// keywords, rating and markers. Resources (formats and assets) come first, as the format requires.

#include "Reports/ReportDocument.h"
#include "Reports/ReportTexts.h"
#include "Shared/Utf8.h"
#include "Reports/XmlText.h"

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#ifndef QM_METADATA_KEY_PREFIX
#error "QM_METADATA_KEY_PREFIX is a build setting of the rules core"
#endif

namespace {

using qm_core_detail::report::hasVisibleCharacter;
using qm_core_detail::report::putXmlAttributeText;
using qm_core_detail::report::ReportWriter;
using qm_core_detail::report::TextView;
using qm_core_detail::report::viewOf;
using qm_core_detail::report::VisibleMode;

constexpr std::size_t kMaximumDocumentBytes = 16777216;
constexpr QMCoreReportTimeValue kMarkerDurationWithoutRate{3600, 90000};

struct FcpInput {
    const QMCoreReportText* texts;
    const QMCoreReportText* masks;
    const QMCoreReportFCPClip* clips;
    std::size_t clipCount;
    const std::uint32_t* keywordIndices;
    const QMCoreReportFCPMarker* markers;
    TextView eventName;
    QMCoreReportRational* formats;
    std::uint32_t* formatNumbers;

    TextView text(std::uint32_t index) const { return viewOf(texts[index]); }
};

bool rateIsValid(const QMCoreReportFCPClip& clip) {
    return clip.fps_present != 0 && std::isfinite(clip.fps) && clip.fps >= 1.0 && clip.fps <= 240.0;
}

QMCoreReportTimeValue clipTime(const QMCoreReportFCPClip& clip) {
    return qm_core_report_fcp_time(clip.fps_present != 0,
                                   qm_core_report_fcp_safe_duration(clip.duration_seconds), clip.fps);
}

// One element line: indent, name, attributes in the order they are added, then ">" or "/>" and LF.
class ElementLine {
public:
    ElementLine(ReportWriter& writer, const FcpInput& input, std::size_t indent, const char* name)
        : writer_(writer), input_(input) {
        putIndent(writer, indent);
        writer_.put('<');
        writer_.putText(name);
    }

    ElementLine& literal(const char* name, const char* value) {
        begin(name);
        writer_.putText(value);
        return end();
    }

    ElementLine& numbered(const char* name, const char* prefix, std::uint64_t number) {
        begin(name);
        writer_.putText(prefix);
        writer_.putUnsigned(number);
        return end();
    }

    ElementLine& time(const char* name, QMCoreReportTimeValue value) {
        begin(name);
        putTime(value.value, value.timescale);
        return end();
    }

    ElementLine& rational(const char* name, QMCoreReportRational value) {
        begin(name);
        putTime(value.numerator, value.denominator);
        return end();
    }

    // A text of the table, through the XML text routine; its mask must match it in length.
    ElementLine& text(const char* name, const char* prefix, std::uint32_t index) {
        begin(name);
        if (input_.masks[index].length != input_.texts[index].length) {
            writer_.fail();
        } else {
            putXmlAttributeText(writer_, prefix, input_.text(index));
        }
        return end();
    }

    ElementLine& plainText(const char* name, const char* prefix, TextView value) {
        begin(name);
        putXmlAttributeText(writer_, prefix, value);
        return end();
    }

    void open() { finish(">"); }
    void selfClose() { finish("/>"); }

    static void putIndent(ReportWriter& writer, std::size_t indent) {
        for (std::size_t i = 0; i < indent; ++i) {
            writer.put(' ');
        }
    }

private:
    void begin(const char* name) {
        writer_.put(' ');
        writer_.putText(name);
        writer_.putText("=\"");
    }

    ElementLine& end() {
        writer_.put('"');
        return *this;
    }

    // Every value here is at least 0, so it is written as an unsigned decimal.
    void putTime(std::int64_t value, std::int64_t timescale) {
        writer_.putUnsigned(static_cast<std::uint64_t>(value));
        writer_.put('/');
        writer_.putUnsigned(static_cast<std::uint64_t>(timescale));
        writer_.put('s');
    }

    void finish(const char* closing) {
        writer_.putText(closing);
        writer_.put('\n');
    }

    ReportWriter& writer_;
    const FcpInput& input_;
};

void putClosingLine(ReportWriter& writer, std::size_t indent, const char* name, bool lineFeed = true) {
    ElementLine::putIndent(writer, indent);
    writer.putText("</");
    writer.putText(name);
    writer.put('>');
    if (lineFeed) {
        writer.put('\n');
    }
}

// The format number of the take's frame duration, writing a new format line at first appearance.
std::uint32_t formatOf(ReportWriter& writer, const FcpInput& input, const QMCoreReportFCPClip& clip,
                       std::size_t& formatCount) {
    if (!rateIsValid(clip)) {
        return 0;
    }
    const QMCoreReportRational duration = qm_core_report_fcp_frame_duration(clip.fps);
    for (std::size_t i = 0; i < formatCount; ++i) {
        if (input.formats[i].numerator == duration.numerator &&
            input.formats[i].denominator == duration.denominator) {
            return static_cast<std::uint32_t>(i + 1);
        }
    }
    input.formats[formatCount] = duration;
    ++formatCount;
    ElementLine(writer, input, 8, "format")
        .numbered("id", "rf", formatCount)
        .rational("frameDuration", duration)
        .selfClose();
    return static_cast<std::uint32_t>(formatCount);
}

void putAsset(ReportWriter& writer, const FcpInput& input, const QMCoreReportFCPClip& clip,
              std::uint64_t asset, std::uint32_t format) {
    ElementLine line(writer, input, 8, "asset");
    line.numbered("id", "ra", asset)
        .text("name", "", clip.name)
        .literal("start", "0s")
        .time("duration", clipTime(clip));
    if (format != 0) {
        line.numbered("format", "rf", format);
    }
    line.literal("hasVideo", "1").literal("hasAudio", "1").open();
    ElementLine(writer, input, 12, "media-rep")
        .literal("kind", "original-media")
        .text("src", "", clip.src_url)
        .selfClose();
    ElementLine(writer, input, 12, "metadata").open();
    ElementLine(writer, input, 16, "md")
        .literal("key", QM_METADATA_KEY_PREFIX ".logicalTakeID")
        .text("value", "", clip.logical_take_id)
        .literal("editable", "1")
        .literal("type", "string")
        .literal("displayName", "Mirelvast Logical Take ID")
        .literal("source", "custom")
        .selfClose();
    ElementLine(writer, input, 16, "md")
        .literal("key", QM_METADATA_KEY_PREFIX ".mediaID")
        .text("value", "", clip.media_id)
        .literal("editable", "1")
        .literal("type", "string")
        .literal("displayName", "Mirelvast Media ID")
        .literal("source", "custom")
        .selfClose();
    putClosingLine(writer, 12, "metadata");
    putClosingLine(writer, 8, "asset");
}

void putKeyword(ReportWriter& writer, const FcpInput& input, QMCoreReportTimeValue duration,
                const char* prefix, std::uint32_t index) {
    ElementLine(writer, input, 16, "keyword")
        .literal("start", "0s")
        .time("duration", duration)
        .text("value", prefix, index)
        .selfClose();
}

void putRating(ReportWriter& writer, const FcpInput& input, const QMCoreReportFCPClip& clip,
               QMCoreReportTimeValue duration) {
    const char* name = nullptr;
    const char* value = nullptr;
    switch (qm_core_report_fcp_rating(clip.circled != 0, clip.rating)) {
    case QM_CORE_REPORT_FCP_RATING_CIRCLE:
        name = "Circle";
        value = "favorite";
        break;
    case QM_CORE_REPORT_FCP_RATING_GOOD:
        name = "Good";
        value = "favorite";
        break;
    case QM_CORE_REPORT_FCP_RATING_BAD:
        name = "Bad";
        value = "reject";
        break;
    default:
        return;
    }
    ElementLine(writer, input, 16, "rating")
        .literal("name", name)
        .literal("start", "0s")
        .time("duration", duration)
        .literal("value", value)
        .selfClose();
}

void putMarker(ReportWriter& writer, const FcpInput& input, const QMCoreReportFCPClip& clip,
               const QMCoreReportFCPMarker& marker) {
    const double offset = qm_core_report_fcp_marker_offset(
        marker.offset_seconds, qm_core_report_fcp_safe_duration(clip.duration_seconds));
    ElementLine line(writer, input, 16, "marker");
    line.time("start", qm_core_report_fcp_time(clip.fps_present != 0, offset, clip.fps));
    if (rateIsValid(clip)) {
        line.rational("duration", qm_core_report_fcp_frame_duration(clip.fps));
    } else {
        line.time("duration", kMarkerDurationWithoutRate);
    }
    line.text("value", "", marker.label);
    if (!input.text(marker.note).empty()) {
        line.text("note", "", marker.note);
    }
    line.selfClose();
}

void putAssetClip(ReportWriter& writer, const FcpInput& input, const QMCoreReportFCPClip& clip,
                  std::uint64_t asset) {
    const QMCoreReportTimeValue duration = clipTime(clip);
    ElementLine(writer, input, 12, "asset-clip")
        .text("name", "", clip.name)
        .numbered("ref", "ra", asset)
        .literal("start", "0s")
        .time("duration", duration)
        .open();
    if (hasVisibleCharacter(input.text(clip.episode), VisibleMode::strict)) {
        putKeyword(writer, input, duration, "Episode: ", clip.episode);
    }
    if (!input.text(clip.scene).empty()) {
        putKeyword(writer, input, duration, "S", clip.scene);
    }
    if (hasVisibleCharacter(input.text(clip.shot), VisibleMode::lenient)) {
        putKeyword(writer, input, duration, "", clip.shot);
    }
    if (clip.rehearsal != 0) {
        ElementLine(writer, input, 16, "keyword")
            .literal("start", "0s")
            .time("duration", duration)
            .literal("value", "REH")
            .selfClose();
    }
    for (std::uint32_t k = 0; k < clip.keyword_count; ++k) {
        const std::uint32_t index = input.keywordIndices[static_cast<std::size_t>(clip.keyword_start) + k];
        if (hasVisibleCharacter(input.text(index), VisibleMode::lenient)) {
            putKeyword(writer, input, duration, "", index);
        }
    }
    putRating(writer, input, clip, duration);
    for (std::uint32_t m = 0; m < clip.marker_count; ++m) {
        putMarker(writer, input, clip, input.markers[static_cast<std::size_t>(clip.marker_start) + m]);
    }
    putClosingLine(writer, 12, "asset-clip");
}

bool emitFcpxml(ReportWriter& writer, const FcpInput& input) {
    writer.putText(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE fcpxml>\n<fcpxml version=\"1.10\">\n");
    ElementLine(writer, input, 4, "resources").open();
    std::size_t formatCount = 0;
    std::uint64_t asset = 0;
    for (std::size_t i = 0; i < input.clipCount && !writer.failed(); ++i) {
        const QMCoreReportFCPClip& clip = input.clips[i];
        if (clip.is_test != 0) {
            continue;
        }
        input.formatNumbers[i] = formatOf(writer, input, clip, formatCount);
        putAsset(writer, input, clip, ++asset, input.formatNumbers[i]);
    }
    putClosingLine(writer, 4, "resources");
    ElementLine(writer, input, 4, "library").open();
    ElementLine(writer, input, 8, "event").plainText("name", "Mirelvast ", input.eventName).open();
    asset = 0;
    for (std::size_t i = 0; i < input.clipCount && !writer.failed(); ++i) {
        if (input.clips[i].is_test == 0) {
            putAssetClip(writer, input, input.clips[i], ++asset);
        }
    }
    putClosingLine(writer, 8, "event");
    putClosingLine(writer, 4, "library");
    putClosingLine(writer, 0, "fcpxml", false);
    return !writer.failed();
}

bool textTableIsValid(const QMCoreReportText* texts, const QMCoreReportText* masks, std::size_t count) {
    using namespace qm_core_detail::report;
    for (std::size_t i = 0; i < count; ++i) {
        if (!textEntryIsValid(texts[i]) || (texts[i].length > 0 && masks[i].bytes == nullptr) ||
            !qm_core_detail::isStrictUtf8(viewOf(texts[i]).bytes, viewOf(texts[i]).length)) {
            return false;
        }
    }
    return textLengthsFitSigned(texts, count);
}

bool rangeFits(std::uint32_t start, std::uint32_t count, std::size_t size) {
    return static_cast<std::uint64_t>(start) + count <= size;
}

bool clipsAreValid(const QMCoreReportFCPClip* clips, std::size_t clipCount, std::size_t textCount,
                   std::size_t keywordCount, std::size_t markerCount) {
    for (std::size_t i = 0; i < clipCount; ++i) {
        const QMCoreReportFCPClip& clip = clips[i];
        const std::uint32_t textIndices[] = {clip.name,     clip.src_url, clip.logical_take_id,
                                             clip.media_id, clip.episode, clip.scene,
                                             clip.shot};
        for (std::uint32_t index : textIndices) {
            if (index >= textCount) {
                return false;
            }
        }
        if (!rangeFits(clip.keyword_start, clip.keyword_count, keywordCount) ||
            !rangeFits(clip.marker_start, clip.marker_count, markerCount)) {
            return false;
        }
    }
    return true;
}

bool markersAreValid(const QMCoreReportFCPMarker* markers, std::size_t markerCount, std::size_t textCount) {
    for (std::size_t i = 0; i < markerCount; ++i) {
        if (markers[i].label >= textCount || markers[i].note >= textCount) {
            return false;
        }
    }
    return true;
}

struct FcpArguments {
    const QMCoreReportText* texts;
    const QMCoreReportText* masks;
    std::size_t textCount;
    const QMCoreReportFCPClip* clips;
    std::size_t clipCount;
    const std::uint32_t* keywordIndices;
    std::size_t keywordIndexCount;
    const QMCoreReportFCPMarker* markers;
    std::size_t markerCount;
    const std::uint8_t* eventName;
    std::size_t eventNameLength;
    const QMCoreReportRational* formats;
    const std::uint32_t* formatNumbers;
    const std::uint8_t* out;
    std::size_t capacity;
};

bool fcpArgumentsAreValid(const FcpArguments& a) {
    using namespace qm_core_detail::report;
    if (a.textCount >= kMaximumTableCount || a.clipCount >= kMaximumTableCount ||
        a.keywordIndexCount >= kMaximumTableCount || a.markerCount >= kMaximumTableCount) {
        return false;
    }
    if (!capacityIsValid(a.out, a.capacity)) {
        return false;
    }
    if (a.textCount > 0 && (a.texts == nullptr || a.masks == nullptr)) {
        return false;
    }
    if (a.clipCount > 0 && (a.clips == nullptr || a.formats == nullptr || a.formatNumbers == nullptr)) {
        return false;
    }
    if ((a.keywordIndexCount > 0 && a.keywordIndices == nullptr) ||
        (a.markerCount > 0 && a.markers == nullptr)) {
        return false;
    }
    if (a.eventNameLength > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()) ||
        (a.eventName == nullptr && a.eventNameLength > 0) ||
        !qm_core_detail::isStrictUtf8(a.eventName, a.eventNameLength)) {
        return false;
    }
    return textTableIsValid(a.texts, a.masks, a.textCount) &&
           clipsAreValid(a.clips, a.clipCount, a.textCount, a.keywordIndexCount, a.markerCount) &&
           indicesAreBelow(a.keywordIndices, a.keywordIndexCount, a.textCount) &&
           markersAreValid(a.markers, a.markerCount, a.textCount);
}

} // namespace

extern "C" QMCoreReportWriteResult
qm_core_report_fcpxml(const QMCoreReportText* texts, const QMCoreReportText* masks, size_t text_count,
                      const QMCoreReportFCPClip* clips, size_t clip_count, const uint32_t* keyword_indices,
                      size_t keyword_index_count, const QMCoreReportFCPMarker* markers, size_t marker_count,
                      const uint8_t* event_name, size_t event_name_length, QMCoreReportRational* format_work,
                      uint32_t* format_number_work, uint8_t* out, size_t capacity) {
    const FcpArguments arguments{texts,
                                 masks,
                                 text_count,
                                 clips,
                                 clip_count,
                                 keyword_indices,
                                 keyword_index_count,
                                 markers,
                                 marker_count,
                                 event_name,
                                 event_name_length,
                                 format_work,
                                 format_number_work,
                                 out,
                                 capacity};
    if (!fcpArgumentsAreValid(arguments)) {
        return qm_core_detail::report::refusedResult();
    }
    const FcpInput input{texts,
                         masks,
                         clips,
                         clip_count,
                         keyword_indices,
                         markers,
                         TextView{event_name, event_name_length},
                         format_work,
                         format_number_work};
    return qm_core_detail::report::runDocument(
        [&](ReportWriter& writer) { return emitFcpxml(writer, input); }, out, capacity,
        kMaximumDocumentBytes);
}
