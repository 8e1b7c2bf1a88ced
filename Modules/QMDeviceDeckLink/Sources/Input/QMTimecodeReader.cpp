#include "Input/QMTimecodeReader.h"

namespace {

// The timecode of one query, or null when the query failed or gave none.
com_ptr<IDeckLinkTimecode> query(IDeckLinkVideoFrame& frame, std::uint32_t format,
                                 HRESULT* result = nullptr) {
    com_ptr<IDeckLinkTimecode> timecode;
    const HRESULT answer = frame.GetTimecode(format, timecode.put());
    if (result != nullptr) {
        *result = answer;
    }
    return answer == S_OK ? timecode : nullptr;
}

} // namespace

std::uint8_t QMResolveDeckLinkRP188Any(const QMDeckLinkRP188AnyQueryReceipt& receipt, std::uint32_t frames) {
    if (!receipt.anyGaveTimecode) {
        return 0;
    }
    const auto& [highFrameRate, vitc1, vitc2, ltc] = receipt.slotResults;
    if (frames > 30 ||
        (highFrameRate == E_ACCESSDENIED && vitc1 == S_FALSE && vitc2 == S_FALSE && ltc == S_FALSE)) {
        return 2;
    }
    return highFrameRate == S_FALSE ? 3 : 1;
}

namespace QMTimecodeReader {

std::string_view physicalRP188FormatName(std::size_t index) {
    switch (index) {
    case 0:
        return "HFRTC";
    case 1:
        return "VITC1";
    case 2:
        return "VITC2";
    default:
        return "LTC";
    }
}

bool readPreferredTimecode(IDeckLinkVideoFrame* frame, com_ptr<IDeckLinkTimecode>& timecode,
                           std::uint32_t& format, QMDeckLinkRP188AnyQueryReceipt* receipt) {
    if (receipt != nullptr) {
        *receipt = QMDeckLinkRP188AnyQueryReceipt{};
    }
    timecode = nullptr;
    if (frame == nullptr) {
        return false;
    }
    for (std::size_t slot = 0; slot < physicalRP188Formats.size(); ++slot) {
        HRESULT answer = E_FAIL;
        auto found = query(*frame, physicalRP188Formats[slot], &answer);
        if (receipt != nullptr) {
            receipt->slotResults[slot] = answer;
        }
        if (found) {
            timecode = std::move(found);
            format = physicalRP188Formats[slot];
            return true;
        }
    }
    for (const std::uint32_t last : {QMTimecode::formatRP188Any, QMTimecode::formatVITC}) {
        auto found = query(*frame, last);
        if (last == QMTimecode::formatRP188Any && receipt != nullptr) {
            receipt->anyGaveTimecode = static_cast<bool>(found);
        }
        if (found) {
            timecode = std::move(found);
            format = last;
            return true;
        }
    }
    return false;
}

std::array<QMPhysicalRP188Slot, 4> readPhysicalRP188Slots(IDeckLinkVideoFrame* frame) {
    std::array<QMPhysicalRP188Slot, 4> slots{};
    if (frame == nullptr) {
        return slots;
    }
    for (std::size_t index = 0; index < slots.size(); ++index) {
        QMPhysicalRP188Slot& slot = slots[index];
        slot.format = physicalRP188Formats[index];
        const auto timecode = query(*frame, slot.format);
        if (!timecode) {
            continue;
        }
        slot.present = true;
        slot.flags = timecode->GetFlags();
        BMDTimecodeUserBits userBits = 0;
        if (timecode->GetTimecodeUserBits(&userBits) == S_OK) {
            slot.userBitsRead = true;
            slot.userBits = userBits;
        }
    }
    return slots;
}

QMTimecode readTimecode(IDeckLinkVideoFrame* frame, std::uint32_t format) {
    QMTimecode result = QMTimecode::empty();
    if (frame == nullptr) {
        return result;
    }
    com_ptr<IDeckLinkTimecode> timecode;
    std::uint32_t working = format;
    QMDeckLinkRP188AnyQueryReceipt receipt;
    if (format == QMTimecode::formatRP188Any) {
        if (!readPreferredTimecode(frame, timecode, working, &receipt)) {
            return result;
        }
    } else {
        timecode = query(*frame, format);
        if (!timecode) {
            if (format == QMTimecode::formatVITC) {
                return result;
            }
            timecode = query(*frame, QMTimecode::formatVITC);
            if (!timecode) {
                return result;
            }
            working = QMTimecode::formatVITC;
        }
    }
    std::uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    if (timecode->GetComponents(&hours, &minutes, &seconds, &frames) != S_OK || hours > 23 || minutes > 59 ||
        seconds >= 60) {
        return result;
    }
    result.hours = hours;
    result.minutes = minutes;
    result.seconds = seconds;
    result.frames = frames;
    result.valid = 1;
    const BMDTimecodeFlags flags = timecode->GetFlags();
    result.dropFrame = (flags & bmdTimecodeIsDropFrame) != 0 ? 1 : 0;
    result.fieldMark = (flags & bmdTimecodeFieldMark) != 0 ? 1 : 0;
    if (working == QMTimecode::formatRP188Any) {
        result.anySlotResolution = QMResolveDeckLinkRP188Any(receipt, frames);
    }
    result.fullRateFrames =
        working == QMTimecode::formatRP188HighFrameRate || result.anySlotResolution == 2 ? 1 : 0;
    result.sourceFormat = working;
    return result;
}

} // namespace QMTimecodeReader
