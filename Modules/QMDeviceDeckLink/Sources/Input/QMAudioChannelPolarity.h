#pragma once
// Polarity inversion of a card audio packet's second channel (a camera channel wired in reverse),
// applied in place before anyone else reads the packet. A pure function of its buffer; any thread.

#include <cstdint>

// Negates the second channel of interleaved PCM in place (16-, packed 24- or 32-bit); the most
// negative value becomes the most positive. Other depths, a null buffer, no frames or fewer than two
// channels leave the buffer unchanged.
void QMInvertAudioChannel(void* buffer, std::int64_t frames, std::int32_t channels, std::int32_t bits);
