#pragma once
// The rules every writer of a destination's audio settings applies: track name and language code
// bounds, which AAC bit rates a track layout allows, the fall-back from AAC to linear PCM for
// layouts AAC cannot carry, and the audio summary of a take. Characters are extended grapheme
// clusters; byte limits count UTF-8 bytes.
// Constants and pure functions; any thread.

#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioMetadataSnapshot.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RecordingAudioPolicy {

inline constexpr RecordingAudioCodec defaultCodec = RecordingAudioCodec::linearPCM24;
inline constexpr RecordingAudioSampleRate defaultSampleRate = RecordingAudioSampleRate::hz48000;
inline constexpr RecordingAudioBitrate defaultAACBitrate = RecordingAudioBitrate::kbps256;
inline constexpr std::size_t maximumTrackNameCharacters = 512;
inline constexpr std::size_t maximumTrackNameUTF8Bytes = 4096;
inline constexpr std::size_t maximumLanguageCodeCharacters = 64;
inline constexpr std::int32_t maximumChannelsPerTrack = 8;
// The most tracks one destination may have.
inline constexpr std::size_t maximumTrackCount = 32;
// The channel counts the editor offers per track.
inline constexpr std::array<std::int32_t, 8> selectablePCMChannelCounts = {1, 2, 3, 4, 5, 6, 7, 8};

// The longest prefix of whole characters that has at most 512 characters and 4096 UTF-8 bytes and
// stops before the first character holding U+0000. Ill-formed UTF-8 bytes become U+FFFD.
std::string boundedTrackName(std::string_view name);
// At most 512 characters and 4096 bytes of well-formed UTF-8 without U+0000; empty is valid.
bool isValidTrackName(std::string_view name);

// The first 64 characters.
std::string boundedLanguageCode(std::string_view code);
// White space and line breaks trimmed at both ends, "_" replaced by "-", the first 64 characters.
std::string normalizedLanguageCode(std::string_view code);
// After normalising: empty, or a first piece of 2 or 3 ASCII letters and further "-" pieces of 1 to
// 8 ASCII letters or digits (letter case not checked).
bool isValidLanguageCode(std::string_view code);

// Every rate but 320 kbit/s suits any layout; 320 only when every track has exactly 2 channels.
bool aacBitrateIsSupported(RecordingAudioBitrate bitrate, const std::vector<AudioTrackConfig>& tracks);
// The rate when supported, else 256 kbit/s.
RecordingAudioBitrate normalizedAACBitrate(RecordingAudioBitrate bitrate,
                                           const std::vector<AudioTrackConfig>& tracks);
// Linear PCM stays; AAC becomes linear PCM when a track has more than 2 channels.
RecordingAudioCodec normalizedCodec(RecordingAudioCodec codec, const std::vector<AudioTrackConfig>& tracks);

RecordingAudioMetadataSnapshot metadataSnapshot(const std::vector<AudioTrackConfig>& tracks,
                                                RecordingAudioCodec codec,
                                                RecordingAudioSampleRate sampleRate,
                                                RecordingAudioBitrate bitrate);

} // namespace RecordingAudioPolicy
