#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Shared/TextGraphemeClusters.h>
#include <QMText/QMTextWhitespace.h>
#include <algorithm>

namespace RecordingAudioPolicy {

namespace {

using text_grapheme_clusters::Character;

bool holdsNul(const Character& character) {
    return std::find(character.scalars.begin(), character.scalars.end(), U'\0') != character.scalars.end();
}

std::string encoded(const Character& character) {
    std::string bytes;
    for (char32_t scalar : character.scalars) {
        text_grapheme_clusters::appendUTF8(bytes, scalar);
    }
    return bytes;
}

// White space and line breaks: general category Zs, tab, and the line and paragraph breaks.
bool isWhitespaceOrNewline(char32_t scalar) {
    return QMTextIsUnicodeWhitespace(scalar);
}

// The first `limit` characters, re-encoded (ill-formed bytes as U+FFFD).
std::string firstCharacters(std::string_view text, std::size_t limit) {
    std::string result;
    std::size_t taken = 0;
    for (const Character& character : text_grapheme_clusters::characters(text)) {
        if (taken == limit) {
            break;
        }
        result += encoded(character);
        ++taken;
    }
    return result;
}

// The text's scalars with white space trimmed at both ends and "_" made "-", re-encoded.
std::string trimmedWithHyphens(std::string_view code) {
    std::vector<char32_t> scalars;
    for (const Character& character : text_grapheme_clusters::characters(code)) {
        scalars.insert(scalars.end(), character.scalars.begin(), character.scalars.end());
    }
    auto first = std::find_if_not(scalars.begin(), scalars.end(), isWhitespaceOrNewline);
    auto last =
        std::find_if_not(scalars.rbegin(), std::make_reverse_iterator(first), isWhitespaceOrNewline).base();
    std::string result;
    for (auto scalar = first; scalar != last; ++scalar) {
        text_grapheme_clusters::appendUTF8(result, *scalar == U'_' ? U'-' : *scalar);
    }
    return result;
}

bool isSingleScalar(const Character& character, bool (*accepts)(char32_t)) {
    return character.scalars.size() == 1 && accepts(character.scalars.front());
}

bool isASCIILetter(char32_t scalar) {
    return (scalar >= U'A' && scalar <= U'Z') || (scalar >= U'a' && scalar <= U'z');
}

bool isASCIILetterOrDigit(char32_t scalar) {
    return isASCIILetter(scalar) || (scalar >= U'0' && scalar <= U'9');
}

} // namespace

std::string boundedTrackName(std::string_view name) {
    std::string result;
    std::size_t characterCount = 0;
    for (const Character& character : text_grapheme_clusters::characters(name)) {
        if (holdsNul(character) || characterCount == maximumTrackNameCharacters) {
            break;
        }
        const std::string bytes = encoded(character);
        if (result.size() + bytes.size() > maximumTrackNameUTF8Bytes) {
            break;
        }
        result += bytes;
        ++characterCount;
    }
    return result;
}

bool isValidTrackName(std::string_view name) {
    if (name.size() > maximumTrackNameUTF8Bytes || name.find('\0') != std::string_view::npos ||
        !text_grapheme_clusters::isWellFormedUTF8(name)) {
        return false;
    }
    return text_grapheme_clusters::characters(name).size() <= maximumTrackNameCharacters;
}

std::string boundedLanguageCode(std::string_view code) {
    return firstCharacters(code, maximumLanguageCodeCharacters);
}

std::string normalizedLanguageCode(std::string_view code) {
    return firstCharacters(trimmedWithHyphens(code), maximumLanguageCodeCharacters);
}

bool isValidLanguageCode(std::string_view code) {
    const std::string normalized = normalizedLanguageCode(code);
    if (normalized.empty()) {
        return true;
    }
    // Pieces between "-" characters, empty ones kept.
    std::vector<std::vector<Character>> pieces(1);
    for (Character& character : text_grapheme_clusters::characters(normalized)) {
        if (character.scalars.size() == 1 && character.scalars.front() == U'-') {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(std::move(character));
        }
    }
    const auto& primary = pieces.front();
    if (primary.size() < 2 || primary.size() > 3 ||
        !std::all_of(primary.begin(), primary.end(),
                     [](const Character& character) { return isSingleScalar(character, isASCIILetter); })) {
        return false;
    }
    return std::all_of(pieces.begin() + 1, pieces.end(), [](const std::vector<Character>& piece) {
        return !piece.empty() && piece.size() <= 8 &&
               std::all_of(piece.begin(), piece.end(), [](const Character& character) {
                   return isSingleScalar(character, isASCIILetterOrDigit);
               });
    });
}

bool aacBitrateIsSupported(RecordingAudioBitrate bitrate, const std::vector<AudioTrackConfig>& tracks) {
    if (bitrate != RecordingAudioBitrate::kbps320) {
        return true;
    }
    return std::all_of(tracks.begin(), tracks.end(),
                       [](const AudioTrackConfig& track) { return track.channels == 2; });
}

RecordingAudioBitrate normalizedAACBitrate(RecordingAudioBitrate bitrate,
                                           const std::vector<AudioTrackConfig>& tracks) {
    return aacBitrateIsSupported(bitrate, tracks) ? bitrate : defaultAACBitrate;
}

RecordingAudioCodec normalizedCodec(RecordingAudioCodec codec, const std::vector<AudioTrackConfig>& tracks) {
    if (codec == RecordingAudioCodec::aac &&
        std::any_of(tracks.begin(), tracks.end(),
                    [](const AudioTrackConfig& track) { return track.channels > 2; })) {
        return RecordingAudioCodec::linearPCM24;
    }
    return codec;
}

RecordingAudioMetadataSnapshot metadataSnapshot(const std::vector<AudioTrackConfig>& tracks,
                                                RecordingAudioCodec codec,
                                                RecordingAudioSampleRate sampleRate,
                                                RecordingAudioBitrate bitrate) {
    if (tracks.empty()) {
        return RecordingAudioMetadataSnapshot{"none", 0, 0, 0, 0};
    }
    std::int64_t channelCount = 0;
    for (const AudioTrackConfig& track : tracks) {
        channelCount += std::clamp<std::int32_t>(track.channels, 1, maximumChannelsPerTrack);
    }
    return RecordingAudioMetadataSnapshot{std::string(codec.rawValue()), sampleRate.rawValue(),
                                          codec == RecordingAudioCodec::aac ? bitrate.rawValue() : 0,
                                          static_cast<std::int64_t>(tracks.size()), channelCount};
}

} // namespace RecordingAudioPolicy
