#pragma once
// What the simulated signal looks and sounds like.
//
// Picture: eight vertical bars moving eight pixels to the left per frame, and in the first 16 bytes of
// the first line a counter record: "QMSF", the frame counter (64-bit little-endian) and the card's
// index (32-bit little-endian). A frame without signal is black with the same record.
// Sound: each channel a sine tone of 1 kHz times (channel + 1) at -20 dBFS on a 48 kHz timeline.
// Timecode: counted from the scenario's start at the timecode rate (frames above 30 per second count
// in pairs with the field mark on the second), drop-frame when asked for a 29.97 or 59.94 rate.

#include "SimDisplayModes.h"
#include "SimFrames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::uint32_t kSimCounterMagic = 0x46534D51; // "QMSF" read as little-endian bytes

std::vector<std::uint8_t> simDrawPicture(BMDPixelFormat format, long width, long height, long rowBytes,
                                         std::uint64_t counter, std::uint32_t cardIndex, bool black);

// 48 kHz sample frames that belong to video frame index of the mode (exact cadence, e.g. 800/801 at 59.94).
std::uint32_t simAudioSamplesForFrame(const SimModeInfo& mode, std::uint64_t frameIndex);
std::int64_t simAudioSampleAtFrame(const SimModeInfo& mode, std::uint64_t frameIndex);
std::vector<std::uint8_t> simTone(std::int64_t firstSample, std::uint32_t sampleFrames, std::uint32_t channels,
                                  BMDAudioSampleType sampleType);

// "HH:MM:SS:FF" (or ';') into a frame count at the mode's timecode rate; nullopt when malformed.
std::optional<std::uint64_t> simTimecodeFrames(const std::string& text, const SimModeInfo& mode, bool dropFrame);
SimTimecodeValue simTimecodeAt(std::uint64_t startFrames, std::uint64_t pictureIndex, const SimModeInfo& mode,
                               bool dropFrame, bool recording);
// The ST 352 payload identifier of the signal: four bytes for a HANC packet DID 0x41 SDID 0x01.
std::vector<std::uint8_t> simVPIDBytes(const SimModeInfo& mode, const std::string& colorimetry,
                                       const std::string& transfer);
