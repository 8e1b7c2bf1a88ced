#pragma once
// H.264 and HEVC in movie files: the encoders give parameter sets and samples in start-code form;
// movie files hold a decoder configuration record and samples whose NAL units each carry a
// four-byte length. Private to QMCodec; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whether the bytes begin with a start code (00 00 01 or 00 00 00 01).
bool QMStartsWithStartCode(std::span<const std::uint8_t> bytes);

// The NAL units of start-code data, without their start codes.
std::vector<std::span<const std::uint8_t>> QMSplitStartCodeUnits(std::span<const std::uint8_t> bytes);

// The decoder configuration records ('avcC', 'hvcC') of parameter sets in start-code form, with
// four-byte lengths; none when the sequence parameter set is missing or cannot be read.
std::optional<std::vector<std::uint8_t>>
QMMakeAVCDecoderConfiguration(std::span<const std::uint8_t> parameterSets);
std::optional<std::vector<std::uint8_t>>
QMMakeHEVCDecoderConfiguration(std::span<const std::uint8_t> parameterSets);

// Appends a start-code sample to `out` with every NAL unit preceded by its four-byte length.
void QMAppendLengthPrefixedUnits(std::span<const std::uint8_t> sample, std::vector<std::uint8_t>& out);
