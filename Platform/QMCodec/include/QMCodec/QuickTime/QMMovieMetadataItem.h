#pragma once
// One metadata item of a movie or a track: a key in one of QuickTime's two key spaces, a typed
// value and the locale it is written for. Plain values; any thread.

#include <cstdint>
#include <string>
#include <vector>

// The well-known data types of metadata values (the type of a value's data box).
enum class QMMovieMetadataDataType : std::uint32_t {
    binary = 0,
    utf8 = 1,
    signedIntegerBigEndian = 21,
    unsignedIntegerBigEndian = 22,
    float32BigEndian = 23,
    float64BigEndian = 24,
};

struct QMMovieMetadataValue {
    QMMovieMetadataDataType type = QMMovieMetadataDataType::utf8;
    // The value as stored: UTF-8 text, or a big-endian number of 1, 2, 4 or 8 bytes.
    std::vector<std::uint8_t> bytes;

    static QMMovieMetadataValue utf8(const std::string& text);
    // An unsigned or signed integer stored in `width` bytes (1, 2, 4 or 8).
    static QMMovieMetadataValue unsignedInteger(std::uint64_t value, int width);
    static QMMovieMetadataValue signedInteger(std::int64_t value, int width);
    static QMMovieMetadataValue float64(double value);

    friend bool operator==(const QMMovieMetadataValue&, const QMMovieMetadataValue&) = default;
};

struct QMMovieMetadataItem {
    enum class KeySpace : std::uint8_t {
        // Reverse-DNS keys ("com.apple.quicktime.camera.lens_model") in the movie's or track's
        // metadata box; values of any type.
        quickTimeMetadata,
        // Four-character user data keys ("©day", written with the © as one byte); text only.
        quickTimeUserData,
    };

    KeySpace keySpace = KeySpace::quickTimeMetadata;
    std::string key;
    QMMovieMetadataValue value;
    // ISO 639-2/T language code ("eng") and ISO 3166-1 country code ("US"); empty for none.
    std::string language;
    std::string country;

    friend bool operator==(const QMMovieMetadataItem&, const QMMovieMetadataItem&) = default;
};

// A three-letter ISO 639-2/T code packed into 15 bits as movie headers store it; the code of
// "und" for anything but three lower-case ASCII letters.
std::uint16_t QMPackedLanguageCode(const std::string& language);
// The packed code of "und" (undetermined).
inline constexpr std::uint16_t kQMPackedLanguageUndetermined = 0x55C4;
