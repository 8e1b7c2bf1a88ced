#pragma once
// Base64 text (standard alphabet, with padding) for the byte fields of stored documents.
// Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string QMBase64Encode(const std::vector<std::uint8_t>& bytes);
// Strict decoding: refuses characters outside the alphabet, bad padding and wrong lengths.
std::optional<std::vector<std::uint8_t>> QMBase64Decode(std::string_view text);
