#pragma once
// Reading a DeckLink input frame's timecode: the preferred slot of the any-RP188 request, one named
// slot with VITC as the fallback, and the four physical RP188 slots with their flags and user bits.
// Pure functions of the frame; called on the DeckLink callback thread.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Input/QMTimecode.h>
#include <array>
#include <cstdint>
#include <string_view>

// What the any-RP188 request's queries answered: the results of 'rphr', 'rpv1', 'rp12' and 'rplt'
// (E_FAIL for a slot not asked), and whether 'rp18' gave a timecode.
struct QMDeckLinkRP188AnyQueryReceipt {
    std::array<std::int32_t, 4> slotResults{E_FAIL, E_FAIL, E_FAIL, E_FAIL};
    bool anyGaveTimecode = false;
};

// The any-slot resolution of a value the 'rp18' query gave (see QMTimecode::anySlotResolution).
std::uint8_t QMResolveDeckLinkRP188Any(const QMDeckLinkRP188AnyQueryReceipt& receipt, std::uint32_t frames);

// One physical RP188 slot of a frame.
struct QMPhysicalRP188Slot {
    std::uint32_t format = 0;
    // The query succeeded with a timecode.
    bool present = false;
    BMDTimecodeFlags flags = 0;
    bool userBitsRead = false;
    BMDTimecodeUserBits userBits = 0;
    friend bool operator==(const QMPhysicalRP188Slot&, const QMPhysicalRP188Slot&) = default;
};

namespace QMTimecodeReader {

// The physical slots in index order: HFRTC, VITC1, VITC2, LTC.
inline constexpr std::array<std::uint32_t, 4> physicalRP188Formats{
    QMTimecode::formatRP188HighFrameRate, QMTimecode::formatRP188VITC1, QMTimecode::formatRP188VITC2,
    QMTimecode::formatRP188LTC};
// "HFRTC", "VITC1", "VITC2", "LTC" (any index above 2 gives "LTC").
std::string_view physicalRP188FormatName(std::size_t index);

// Asks 'rphr', 'rpv1', 'rp12', 'rplt', 'rp18' and 'vitc' in that order and answers the first that
// gives a timecode, with its format; false with no frame or no winner. receipt may be null.
bool readPreferredTimecode(IDeckLinkVideoFrame* frame, com_ptr<IDeckLinkTimecode>& timecode,
                           std::uint32_t& format, QMDeckLinkRP188AnyQueryReceipt* receipt);

// The four physical slots; all empty without a frame.
std::array<QMPhysicalRP188Slot, 4> readPhysicalRP188Slots(IDeckLinkVideoFrame* frame);

// The frame's timecode of a format ('rp18': the preferred slot; another RP188 slot falls back to
// VITC). The empty timecode when nothing usable answered.
QMTimecode readTimecode(IDeckLinkVideoFrame* frame, std::uint32_t format);

} // namespace QMTimecodeReader
