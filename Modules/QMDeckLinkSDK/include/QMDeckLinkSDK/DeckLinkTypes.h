#pragma once
// Plain values of the DeckLink runtime's interface model: result codes, interface IDs, four-character
// codes, time values and the enumerations the engine passes across the runtime boundary.
//
// These are values only: no ownership, callable from any thread.

#include <cstdint>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

// Result codes with the platform's plug-in values (errors have the top bit set).
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80000001u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80000003u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80000005u);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80000006u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80000007u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80000008u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80000009u);

constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

// A 16-byte interface ID, bytes in the order the textual UUID writes them.
struct CFUUIDBytes {
    std::uint8_t byte[16];
    friend constexpr bool operator==(const CFUUIDBytes&, const CFUUIDBytes&) = default;
};
using REFIID = CFUUIDBytes;

namespace qm_decklink_detail {
constexpr std::uint8_t hexDigit(char c) {
    return static_cast<std::uint8_t>(c >= '0' && c <= '9'   ? c - '0'
                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                            : throw "not a hexadecimal digit");
}
} // namespace qm_decklink_detail

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" as interface ID bytes (compile time only).
consteval CFUUIDBytes qmDeckLinkIID(const char (&text)[37]) {
    CFUUIDBytes result{};
    int out = 0;
    for (int i = 0; i < 36; ++i) {
        if (text[i] == '-') {
            continue;
        }
        result.byte[out / 2] =
            static_cast<std::uint8_t>(result.byte[out / 2] * 16 + qm_decklink_detail::hexDigit(text[i]));
        ++out;
    }
    if (out != 32) {
        throw "an interface ID has 32 hexadecimal digits";
    }
    return result;
}

// A four-character code with its first character in the most significant byte ("v210").
consteval std::uint32_t qmFourCC(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// Times are counts of 1/timeScale seconds.
using BMDTimeValue = std::int64_t;
using BMDTimeScale = std::int64_t;
using BMDTimecodeBCD = std::uint32_t;
using BMDTimecodeUserBits = std::uint32_t;

// Strings handed out by the runtime are UTF-8, allocated with malloc; the receiver frees them with free().
using BMDString = const char*;

// Display modes.
using BMDDisplayMode = std::uint32_t;
inline constexpr BMDDisplayMode bmdModeNTSC = qmFourCC("ntsc");
inline constexpr BMDDisplayMode bmdModeNTSC2398 = qmFourCC("nt23");
inline constexpr BMDDisplayMode bmdModePAL = qmFourCC("pal ");
inline constexpr BMDDisplayMode bmdModeHD720p50 = qmFourCC("hp50");
inline constexpr BMDDisplayMode bmdModeHD720p5994 = qmFourCC("hp59");
inline constexpr BMDDisplayMode bmdModeHD720p60 = qmFourCC("hp60");
inline constexpr BMDDisplayMode bmdModeHD1080p2398 = qmFourCC("23ps");
inline constexpr BMDDisplayMode bmdModeHD1080p24 = qmFourCC("24ps");
inline constexpr BMDDisplayMode bmdModeHD1080p25 = qmFourCC("Hp25");
inline constexpr BMDDisplayMode bmdModeHD1080p2997 = qmFourCC("Hp29");
inline constexpr BMDDisplayMode bmdModeHD1080p30 = qmFourCC("Hp30");
inline constexpr BMDDisplayMode bmdModeHD1080p50 = qmFourCC("Hp50");
inline constexpr BMDDisplayMode bmdModeHD1080p5994 = qmFourCC("Hp59");
inline constexpr BMDDisplayMode bmdModeHD1080p6000 = qmFourCC("Hp60");
inline constexpr BMDDisplayMode bmdModeHD1080i50 = qmFourCC("Hi50");
inline constexpr BMDDisplayMode bmdModeHD1080i5994 = qmFourCC("Hi59");
inline constexpr BMDDisplayMode bmdMode4K2160p2398 = qmFourCC("4k23");
inline constexpr BMDDisplayMode bmdMode4K2160p25 = qmFourCC("4k25");
inline constexpr BMDDisplayMode bmdMode4K2160p5994 = qmFourCC("4k59");
inline constexpr BMDDisplayMode bmdModeUnknown = qmFourCC("iunk");

using BMDFieldDominance = std::uint32_t;
inline constexpr BMDFieldDominance bmdUnknownFieldDominance = 0;
inline constexpr BMDFieldDominance bmdLowerFieldFirst = qmFourCC("lowr");
inline constexpr BMDFieldDominance bmdUpperFieldFirst = qmFourCC("uppr");
inline constexpr BMDFieldDominance bmdProgressiveFrame = qmFourCC("prog");
inline constexpr BMDFieldDominance bmdProgressiveSegmentedFrame = qmFourCC("psf ");

using BMDDisplayModeFlags = std::uint32_t;
inline constexpr BMDDisplayModeFlags bmdDisplayModeSupports3D = 1u << 0;
inline constexpr BMDDisplayModeFlags bmdDisplayModeColorspaceRec601 = 1u << 1;
inline constexpr BMDDisplayModeFlags bmdDisplayModeColorspaceRec709 = 1u << 2;
inline constexpr BMDDisplayModeFlags bmdDisplayModeColorspaceRec2020 = 1u << 3;

using BMDPixelFormat = std::uint32_t;
inline constexpr BMDPixelFormat bmdFormatUnspecified = 0;
inline constexpr BMDPixelFormat bmdFormat8BitYUV = qmFourCC("2vuy");
inline constexpr BMDPixelFormat bmdFormat10BitYUV = qmFourCC("v210");
inline constexpr BMDPixelFormat bmdFormat8BitARGB = 32;
inline constexpr BMDPixelFormat bmdFormat8BitBGRA = qmFourCC("BGRA");
inline constexpr BMDPixelFormat bmdFormat10BitRGB = qmFourCC("r210");
inline constexpr BMDPixelFormat bmdFormat12BitRGB = qmFourCC("R12B");
inline constexpr BMDPixelFormat bmdFormat12BitRGBLE = qmFourCC("R12L");

using BMDFrameFlags = std::uint32_t;
inline constexpr BMDFrameFlags bmdFrameFlagDefault = 0;
inline constexpr BMDFrameFlags bmdFrameFlagFlipVertical = 1u << 0;
inline constexpr BMDFrameFlags bmdFrameContainsHDRMetadata = 1u << 1;
inline constexpr BMDFrameFlags bmdFrameCapturedAsPsF = 1u << 30;
inline constexpr BMDFrameFlags bmdFrameHasNoInputSource = 1u << 31;

using BMDVideoInputFlags = std::uint32_t;
inline constexpr BMDVideoInputFlags bmdVideoInputFlagDefault = 0;
inline constexpr BMDVideoInputFlags bmdVideoInputEnableFormatDetection = 1u << 0;
inline constexpr BMDVideoInputFlags bmdVideoInputDualStream3D = 1u << 1;

using BMDVideoOutputFlags = std::uint32_t;
inline constexpr BMDVideoOutputFlags bmdVideoOutputFlagDefault = 0;
inline constexpr BMDVideoOutputFlags bmdVideoOutputVANC = 1u << 0;
inline constexpr BMDVideoOutputFlags bmdVideoOutputVITC = 1u << 1;
inline constexpr BMDVideoOutputFlags bmdVideoOutputRP188 = 1u << 2;

// Bits of the format-change callback's events and detected-signal arguments.
using BMDVideoInputFormatChangedEvents = std::uint32_t;
inline constexpr BMDVideoInputFormatChangedEvents bmdVideoInputDisplayModeChanged = 1u << 0;
inline constexpr BMDVideoInputFormatChangedEvents bmdVideoInputFieldDominanceChanged = 1u << 1;
inline constexpr BMDVideoInputFormatChangedEvents bmdVideoInputColorspaceChanged = 1u << 2;

using BMDDetectedVideoInputFormatFlags = std::uint32_t;
inline constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInputYCbCr422 = 1u << 0;
inline constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInputRGB444 = 1u << 1;
inline constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInputDualStream3D = 1u << 2;
inline constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInput12BitDepth = 1u << 3;
inline constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInput10BitDepth = 1u << 4;
inline constexpr BMDDetectedVideoInputFormatFlags bmdDetectedVideoInput8BitDepth = 1u << 5;

using BMDSupportedVideoModeFlags = std::uint32_t;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeDefault = 0;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeKeying = 1u << 0;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeDualStream3D = 1u << 1;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeSDISingleLink = 1u << 2;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeSDIDualLink = 1u << 3;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeSDIQuadLink = 1u << 4;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModeInAnyProfile = 1u << 5;
inline constexpr BMDSupportedVideoModeFlags bmdSupportedVideoModePsF = 1u << 6;

using BMDVideoConnection = std::int64_t;
inline constexpr BMDVideoConnection bmdVideoConnectionUnspecified = 0;
inline constexpr BMDVideoConnection bmdVideoConnectionSDI = 1 << 0;
inline constexpr BMDVideoConnection bmdVideoConnectionHDMI = 1 << 1;
inline constexpr BMDVideoConnection bmdVideoConnectionOpticalSDI = 1 << 2;
inline constexpr BMDVideoConnection bmdVideoConnectionComponent = 1 << 3;
inline constexpr BMDVideoConnection bmdVideoConnectionComposite = 1 << 4;
inline constexpr BMDVideoConnection bmdVideoConnectionSVideo = 1 << 5;

using BMDAudioConnection = std::int64_t;
inline constexpr BMDAudioConnection bmdAudioConnectionEmbedded = 1 << 0;
inline constexpr BMDAudioConnection bmdAudioConnectionAESEBU = 1 << 1;
inline constexpr BMDAudioConnection bmdAudioConnectionAnalog = 1 << 2;
inline constexpr BMDAudioConnection bmdAudioConnectionAnalogXLR = 1 << 3;
inline constexpr BMDAudioConnection bmdAudioConnectionAnalogRCA = 1 << 4;
inline constexpr BMDAudioConnection bmdAudioConnectionMicrophone = 1 << 5;
inline constexpr BMDAudioConnection bmdAudioConnectionHeadphones = 1 << 6;

using BMDVideoIOSupport = std::int64_t;
inline constexpr BMDVideoIOSupport bmdDeviceSupportsCapture = 1 << 0;
inline constexpr BMDVideoIOSupport bmdDeviceSupportsPlayback = 1 << 1;

using BMDDuplexMode = std::int64_t;
inline constexpr BMDDuplexMode bmdDuplexFull = qmFourCC("dxfu");
inline constexpr BMDDuplexMode bmdDuplexHalf = qmFourCC("dxha");
inline constexpr BMDDuplexMode bmdDuplexSimplex = qmFourCC("dxsp");
inline constexpr BMDDuplexMode bmdDuplexInactive = qmFourCC("dxin");

using BMDLinkConfiguration = std::int64_t;
inline constexpr BMDLinkConfiguration bmdLinkConfigurationSingleLink = qmFourCC("lcsl");
inline constexpr BMDLinkConfiguration bmdLinkConfigurationDualLink = qmFourCC("lcdl");
inline constexpr BMDLinkConfiguration bmdLinkConfigurationQuadLink = qmFourCC("lcql");

// Audio.
using BMDAudioSampleRate = std::uint32_t;
inline constexpr BMDAudioSampleRate bmdAudioSampleRate48kHz = 48000;

using BMDAudioSampleType = std::uint32_t;
inline constexpr BMDAudioSampleType bmdAudioSampleType16bitInteger = 16;
inline constexpr BMDAudioSampleType bmdAudioSampleType32bitInteger = 32;

using BMDAudioOutputStreamType = std::uint32_t;
inline constexpr BMDAudioOutputStreamType bmdAudioOutputStreamContinuous = qmFourCC("aocn");
inline constexpr BMDAudioOutputStreamType bmdAudioOutputStreamContinuousDontResample = qmFourCC("aocr");
inline constexpr BMDAudioOutputStreamType bmdAudioOutputStreamTimestamped = qmFourCC("aots");

// Timecode.
using BMDTimecodeFormat = std::uint32_t;
inline constexpr BMDTimecodeFormat bmdTimecodeRP188VITC1 = qmFourCC("rpv1");
inline constexpr BMDTimecodeFormat bmdTimecodeRP188VITC2 = qmFourCC("rp12");
inline constexpr BMDTimecodeFormat bmdTimecodeRP188LTC = qmFourCC("rplt");
inline constexpr BMDTimecodeFormat bmdTimecodeRP188HighFrameRate = qmFourCC("rphr");
inline constexpr BMDTimecodeFormat bmdTimecodeRP188Any = qmFourCC("rp18");
inline constexpr BMDTimecodeFormat bmdTimecodeVITC = qmFourCC("vitc");
inline constexpr BMDTimecodeFormat bmdTimecodeVITCField2 = qmFourCC("vit2");
inline constexpr BMDTimecodeFormat bmdTimecodeSerial = qmFourCC("seri");

using BMDTimecodeFlags = std::uint32_t;
inline constexpr BMDTimecodeFlags bmdTimecodeFlagDefault = 0;
inline constexpr BMDTimecodeFlags bmdTimecodeIsDropFrame = 1u << 0;
inline constexpr BMDTimecodeFlags bmdTimecodeFieldMark = 1u << 1;
inline constexpr BMDTimecodeFlags bmdTimecodeColorFrame = 1u << 2;
inline constexpr BMDTimecodeFlags bmdTimecodeEmbedRecordingTrigger = 1u << 3;
inline constexpr BMDTimecodeFlags bmdTimecodeRecordingTriggered = 1u << 4;

// Ancillary packets.
using BMDAncillaryPacketFormat = std::uint32_t;
inline constexpr BMDAncillaryPacketFormat bmdAncillaryPacketFormatUInt8 = qmFourCC("ui08");
inline constexpr BMDAncillaryPacketFormat bmdAncillaryPacketFormatUInt16 = qmFourCC("ui16");
inline constexpr BMDAncillaryPacketFormat bmdAncillaryPacketFormatYCbCr10 = qmFourCC("v210");

// Data space of an ancillary packet (VANC 0, HANC 1).
using BMDAncillaryDataSpace = std::uint32_t;
inline constexpr BMDAncillaryDataSpace bmdAncillaryDataSpaceVANC = 0;
inline constexpr BMDAncillaryDataSpace bmdAncillaryDataSpaceHANC = 1;

using BMDBufferAccessFlags = std::uint32_t;
inline constexpr BMDBufferAccessFlags bmdBufferAccessRead = 1u << 0;
inline constexpr BMDBufferAccessFlags bmdBufferAccessWrite = 1u << 1;
inline constexpr BMDBufferAccessFlags bmdBufferAccessReadAndWrite =
    bmdBufferAccessRead | bmdBufferAccessWrite;

// Output.
using BMDOutputFrameCompletionResult = std::uint32_t;
inline constexpr BMDOutputFrameCompletionResult bmdOutputFrameCompleted = 0;
inline constexpr BMDOutputFrameCompletionResult bmdOutputFrameDisplayedLate = 1;
inline constexpr BMDOutputFrameCompletionResult bmdOutputFrameDropped = 2;
inline constexpr BMDOutputFrameCompletionResult bmdOutputFrameFlushed = 3;

using BMDReferenceStatus = std::uint32_t;
inline constexpr BMDReferenceStatus bmdReferenceUnlocked = 0;
inline constexpr BMDReferenceStatus bmdReferenceNotSupportedByHardware = 1u << 0;
inline constexpr BMDReferenceStatus bmdReferenceLocked = 1u << 1;

using BMDVideoOutputConversionMode = std::uint32_t;
inline constexpr BMDVideoOutputConversionMode bmdNoVideoOutputConversion = qmFourCC("none");
using BMDVideoInputConversionMode = std::uint32_t;
inline constexpr BMDVideoInputConversionMode bmdNoVideoInputConversion = qmFourCC("none");

// Notifications (IDeckLinkNotification topics).
using BMDNotifications = std::uint32_t;
inline constexpr BMDNotifications bmdPreferencesChanged = qmFourCC("pref");
inline constexpr BMDNotifications bmdStatusChanged = qmFourCC("stat");

using BMDProfileID = std::uint32_t;
inline constexpr BMDProfileID bmdProfileOneSubDeviceFullDuplex = qmFourCC("1dfd");
inline constexpr BMDProfileID bmdProfileOneSubDeviceHalfDuplex = qmFourCC("1dhd");
inline constexpr BMDProfileID bmdProfileTwoSubDevicesFullDuplex = qmFourCC("2dfd");
inline constexpr BMDProfileID bmdProfileTwoSubDevicesHalfDuplex = qmFourCC("2dhd");
inline constexpr BMDProfileID bmdProfileFourSubDevicesHalfDuplex = qmFourCC("4dhd");

// Reference (genlock) mode as the status interface reports it: a display mode code, 0 or
// bmdModeUnknown when none.
using BMDReferenceMode = BMDDisplayMode;
