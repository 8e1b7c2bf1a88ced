#pragma once
// One QuickTime metadata item of a movie or of one of its tracks, as the file writer writes it:
// its key space and key, the value's type, its locale and the value.
// A plain value: copy it freely; any thread.

#include <cstdint>
#include <string>
#include <variant>

enum class QMQuickTimeMetadataKeySpace : std::uint8_t {
    // 'mdta': reverse-DNS keys ("com.apple.quicktime.camera.lens_model").
    quickTimeMetadata,
    // 'udta': four-character keys beginning with the copyright sign ("©day").
    quickTimeUserData,
};

enum class QMQuickTimeMetadataDataType : std::uint8_t {
    utf8String,
    unsignedInteger8,
};

struct QMQuickTimeMetadataItem {
    QMQuickTimeMetadataKeySpace keySpace = QMQuickTimeMetadataKeySpace::quickTimeMetadata;
    std::string key;
    QMQuickTimeMetadataDataType dataType = QMQuickTimeMetadataDataType::utf8String;
    // Empty: no locale.
    std::string locale;
    std::variant<std::string, std::uint8_t> value;

    friend bool operator==(const QMQuickTimeMetadataItem&, const QMQuickTimeMetadataItem&) = default;
};
