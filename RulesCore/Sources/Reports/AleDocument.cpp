// The ALE document of one frame-rate group: the caller's heading, then one TAB-separated row per take.

#include "Reports/ReportDocument.h"
#include "Reports/ReportTexts.h"

#include <RulesCore/qm_core_report.h>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

using qm_core_detail::report::kMaximumTableCount;
using qm_core_detail::report::ReportWriter;
using qm_core_detail::report::TextView;
using qm_core_detail::report::viewOf;

constexpr std::uint8_t kTab = '\t';
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kCarriageReturn = '\r';

enum Slot : std::size_t {
    kFirstColumnSlot = 0,
    kLastColumnSlot = 9,
    kAscSopSlot = 10,
    kAscSatSlot = 11,
    kLutSlot = 12,
    kEpisodeSlot = 13,
};

// A cell may not break the TAB-separated line: TAB and every line break become one space each. A
// CR LF pair counts as one line break, so it becomes a single space.
void putSanitised(ReportWriter& writer, TextView text) {
    for (std::size_t i = 0; i < text.length; ++i) {
        const std::uint8_t byte = text[i];
        if (byte == kCarriageReturn && i + 1 < text.length && text[i + 1] == kLineFeed) {
            writer.put(' ');
            ++i;
        } else if (byte == kTab || byte == kLineFeed || byte == kCarriageReturn) {
            writer.put(' ');
        } else {
            writer.put(byte);
        }
    }
}

class CommentsCell {
public:
    explicit CommentsCell(ReportWriter& writer) : writer_(writer) {}

    void token(const char* word) {
        separate();
        writer_.putText(word);
    }

    void lut(TextView name) {
        separate();
        writer_.putText("LUT=");
        putSanitised(writer_, name);
    }

private:
    void separate() {
        if (!empty_) {
            writer_.put(' ');
        }
        empty_ = false;
    }

    ReportWriter& writer_;
    bool empty_ = true;
};

struct AleInput {
    const QMCoreReportText* texts;
    const QMCoreReportALEClip* clips;
    std::size_t clipCount;
    const std::uint32_t* slots;
    const std::int32_t* groupOfTake;
    std::int32_t selectedGroup;
    bool withEpisode;
    const std::uint8_t* heading;
    std::size_t headingLength;

    TextView slot(std::size_t take, std::size_t slotIndex) const {
        return viewOf(texts[slots[take * QM_CORE_REPORT_ALE_SLOTS_PER_TAKE + slotIndex]]);
    }
};

void putRow(ReportWriter& writer, const AleInput& input, std::size_t take) {
    const QMCoreReportALEClip& clip = input.clips[take];
    for (std::size_t slot = kFirstColumnSlot; slot <= kLastColumnSlot; ++slot) {
        if (slot != kFirstColumnSlot) {
            writer.put(kTab);
        }
        putSanitised(writer, input.slot(take, slot));
    }
    writer.put(kTab);
    if (clip.exports_cdl != 0) {
        putSanitised(writer, input.slot(take, kAscSopSlot));
    }
    writer.put(kTab);
    if (clip.exports_cdl != 0) {
        putSanitised(writer, input.slot(take, kAscSatSlot));
    }
    writer.put(kTab);

    CommentsCell comments(writer);
    if (clip.rehearsal != 0) {
        comments.token("REH");
    }
    if (clip.circled != 0) {
        comments.token("CIRCLE");
    }
    if (clip.rating > 0) {
        comments.token("GOOD");
    } else if (clip.rating < 0) {
        comments.token("BAD");
    }
    const TextView lut = input.slot(take, kLutSlot);
    if (!lut.empty()) {
        comments.lut(lut);
    }
    if (clip.cdl_enabled != 0 && clip.exports_cdl == 0) {
        comments.token(clip.cdl_baked != 0 ? "CDL_BAKED_IN_FILE" : "CDL_NOT_1:1");
    }
    if (clip.composite_baked != 0) {
        comments.token("COMPOSITE_BAKED");
    }

    if (input.withEpisode) {
        writer.put(kTab);
        putSanitised(writer, input.slot(take, kEpisodeSlot));
    }
}

bool emitAle(ReportWriter& writer, const AleInput& input) {
    writer.put(input.heading, input.headingLength);
    writer.put(kLineFeed);
    bool firstRow = true;
    for (std::size_t take = 0; take < input.clipCount; ++take) {
        if (input.groupOfTake[take] != input.selectedGroup) {
            continue;
        }
        if (!firstRow) {
            writer.put(kLineFeed);
        }
        firstRow = false;
        putRow(writer, input, take);
    }
    writer.put(kLineFeed);
    return true;
}

bool aleArgumentsAreValid(const QMCoreReportText* texts, std::size_t textCount,
                          const QMCoreReportALEClip* clips, std::size_t clipCount, const std::uint32_t* slots,
                          std::size_t indexCount, const std::int32_t* groupOfTake,
                          const std::uint8_t* heading, std::size_t headingLength, const std::uint8_t* out,
                          std::size_t capacity) {
    using namespace qm_core_detail::report;
    if (textCount >= kMaximumTableCount || clipCount >= kMaximumTableCount) {
        return false;
    }
    if (indexCount != clipCount * QM_CORE_REPORT_ALE_SLOTS_PER_TAKE) {
        return false;
    }
    if (textCount > 0 && texts == nullptr) {
        return false;
    }
    if (clipCount > 0 && (clips == nullptr || slots == nullptr || groupOfTake == nullptr)) {
        return false;
    }
    if (headingLength > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()) ||
        (heading == nullptr && headingLength > 0)) {
        return false;
    }
    return capacityIsValid(out, capacity) && textsAreValid(texts, textCount) &&
           indicesAreBelow(slots, indexCount, textCount);
}

} // namespace

extern "C" QMCoreReportWriteResult qm_core_report_ale_document(
    const QMCoreReportText* texts, size_t text_count, const QMCoreReportALEClip* clips, size_t clip_count,
    const uint32_t* slot_indices, size_t index_count, const int32_t* group_of_take, int32_t selected_group,
    qm_core_bool with_episode, const uint8_t* heading, size_t heading_length, uint8_t* out, size_t capacity) {
    if (!aleArgumentsAreValid(texts, text_count, clips, clip_count, slot_indices, index_count, group_of_take,
                              heading, heading_length, out, capacity)) {
        return qm_core_detail::report::refusedResult();
    }
    const AleInput input{texts,         clips,          clip_count,        slot_indices,
                         group_of_take, selected_group, with_episode != 0, heading,
                         heading_length};
    return qm_core_detail::report::runDocument([&](ReportWriter& writer) { return emitAle(writer, input); },
                                               out, capacity);
}
