#pragma once
// One frame's timecode as the DeckLink input read it, and its text form. The text travels with
// every frame into the pre-record ring and the writer queue; the bridge shows it.
// A plain value: copy it freely; any thread.

#include <cstdint>
#include <string>

struct QMTimecode {
    // The DeckLink timecode format codes the value can come from.
    static constexpr std::uint32_t formatRP188Any = 0x72703138;           // 'rp18'
    static constexpr std::uint32_t formatRP188HighFrameRate = 0x72706872; // 'rphr'
    static constexpr std::uint32_t formatRP188VITC1 = 0x72707631;         // 'rpv1'
    static constexpr std::uint32_t formatRP188VITC2 = 0x72703132;         // 'rp12'
    static constexpr std::uint32_t formatRP188LTC = 0x72706C74;           // 'rplt'
    static constexpr std::uint32_t formatVITC = 0x76697463;               // 'vitc'

    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
    std::uint8_t dropFrame = 0;
    // Nothing else means anything while this is clear.
    std::uint8_t valid = 0;
    std::uint8_t fieldMark = 0;
    // Frames count at the full picture rate above 30 frames per second.
    std::uint8_t fullRateFrames = 0;
    // The slot the value came from; 'rp18' for every timecode that is not valid.
    std::uint32_t sourceFormat = formatRP188Any;
    // Set only when the any-RP188 slot itself answered: 0 no value, 1 standard, 2 high frame rate,
    // 3 standard rate with the high-frame-rate query having answered S_FALSE.
    std::uint8_t anySlotResolution = 0;
    // The exact frame rate, when the frame arrival stored one (0 and 0 otherwise).
    std::uint32_t rateNumerator = 0;
    std::uint32_t rateDenominator = 0;

    // The empty timecode: not valid, source format 'rp18'.
    static QMTimecode empty() { return {}; }

    // Whether the frames field is written with three digits (a high-frame-rate value above 60
    // frames per second).
    bool usesDeckLinkHFRTCThreeDigitFrameField() const;
    // "HH:MM:SS:FF" (";" before the frames with drop frame; three frame digits for high frame rates),
    // or "--:--:--:--" when not valid. Never longer than 15 characters.
    std::string toString() const;

    friend bool operator==(const QMTimecode&, const QMTimecode&) = default;
};
