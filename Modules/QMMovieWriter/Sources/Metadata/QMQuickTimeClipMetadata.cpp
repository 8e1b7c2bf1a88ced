#include <QMMovieWriter/Metadata/QMQuickTimeClipMetadata.h>
#include <QMText/QMTextASCIICase.h>
#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <ctime>

namespace {

constexpr std::string_view kCopyrightSign = "\xC2\xA9";
constexpr std::string_view kFocalLength35mmKey = "com.apple.quicktime.camera.focal_length.35mm_equivalent";
constexpr std::string_view kIsGoodKey = "com.apple.proapps.isGood";
constexpr std::string_view kLensModelKey = "com.apple.quicktime.camera.lens_model";
constexpr std::string_view kIrisKey = "com.apple.quicktime.camera.lens_irisfnumber";
const std::string kDayKey = std::string(kCopyrightSign) + "day";
const std::string kToolKey = std::string(kCopyrightSign) + "too";
constexpr std::size_t kMaximumLanguageTagBytes = 64;

QMQuickTimeMetadataItem userDataText(std::string key, std::string value) {
    QMQuickTimeMetadataItem item;
    item.keySpace = QMQuickTimeMetadataKeySpace::quickTimeUserData;
    item.key = std::move(key);
    item.value = std::move(value);
    return item;
}

std::string utcDateText(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string asciiLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return QMTextASCIILowercased(c); });
    return text;
}

bool isASCIILetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QMApplicationVersion QMApplicationVersion::current() {
    return QMApplicationVersion{QM_PRODUCT_SHORT_VERSION, std::nullopt};
}

QMQuickTimeClipMetadataItems QMBuildQuickTimeClipMetadataItems(const QMClipMetadataDictionary& metadata,
                                                               std::chrono::system_clock::time_point now,
                                                               const QMApplicationVersion& version) {
    QMQuickTimeClipMetadataItems items;
    for (const auto& [key, value] : metadata) {
        const std::string* text = value.stringValue();
        if (key.empty() || text == nullptr || text->empty() || key == kFocalLength35mmKey) {
            continue;
        }
        QMQuickTimeMetadataItem item;
        item.keySpace = key.starts_with(kCopyrightSign) ? QMQuickTimeMetadataKeySpace::quickTimeUserData
                                                        : QMQuickTimeMetadataKeySpace::quickTimeMetadata;
        item.key = key;
        if (key == kIsGoodKey && (*text == "0" || *text == "1")) {
            item.dataType = QMQuickTimeMetadataDataType::unsignedInteger8;
            item.value = static_cast<std::uint8_t>(*text == "1" ? 1 : 0);
        } else {
            item.value = *text;
        }
        const bool videoTrackItem = key == kLensModelKey || key == kIrisKey;
        (videoTrackItem ? items.videoTrack : items.movie).push_back(std::move(item));
    }
    items.movie.push_back(userDataText(kDayKey, utcDateText(now)));
    const auto tool = metadata.find(kToolKey);
    const bool hasTool = tool != metadata.end() && tool->second.stringValue() != nullptr &&
                         !tool->second.stringValue()->empty();
    if (!hasTool) {
        items.movie.push_back(userDataText(kToolKey, std::string(QM_PRODUCT_NAME) + " " +
                                                         version.shortVersion.value_or("Unknown") + " (" +
                                                         version.bundleVersion.value_or("Unknown") + ")"));
    }
    return items;
}

namespace QMClipMetadata {

bool isCanonicalLowercaseUUID(std::string_view value) {
    if (value.size() != 36) {
        return false;
    }
    const std::optional<QMUUID> uuid = QMUUID::fromString(value);
    return uuid.has_value() && asciiLowercased(uuid->uuidString()) == value;
}

std::optional<QMUUID> mediaIdentifier(const QMClipMetadataDictionary* metadata) {
    if (metadata == nullptr) {
        return std::nullopt;
    }
    const auto entry = metadata->find(std::string(QM_METADATA_KEY_PREFIX) + ".mediaID");
    if (entry == metadata->end() || entry->second.stringValue() == nullptr ||
        !isCanonicalLowercaseUUID(*entry->second.stringValue())) {
        return std::nullopt;
    }
    return QMUUID::fromString(*entry->second.stringValue());
}

} // namespace QMClipMetadata

QMExpected<void, std::string> QMApplyAVTrackLanguage(QMAssetWriterInput* input, std::string_view tag) {
    if (input == nullptr) {
        return QMUnexpected(std::string());
    }
    if (tag.find('\0') != std::string_view::npos) {
        return QMUnexpected(std::string("the audio language tag contains an embedded NUL"));
    }
    if (!QMUTF8IsValid(tag)) {
        return QMUnexpected(std::string("the language tag is not valid UTF-8"));
    }
    std::string normalized(QMTextTrimUnicodeWhitespace(tag));
    if (normalized.empty()) {
        return {};
    }
    std::replace(normalized.begin(), normalized.end(), '_', '-');
    if (normalized.size() > kMaximumLanguageTagBytes) {
        return QMUnexpected(std::string("the audio language tag is too long"));
    }
    std::size_t start = 0;
    bool primary = true;
    while (true) {
        const std::size_t end = std::min(normalized.find('-', start), normalized.size());
        const std::string_view subtag = std::string_view(normalized).substr(start, end - start);
        if (primary) {
            if (subtag.size() < 2 || subtag.size() > 3 ||
                !std::all_of(subtag.begin(), subtag.end(), isASCIILetter)) {
                return QMUnexpected(std::string("the audio language tag has an invalid primary subtag"));
            }
        } else if (subtag.empty() || subtag.size() > 8 ||
                   !std::all_of(subtag.begin(), subtag.end(),
                                [](char c) { return isASCIILetter(c) || isASCIIDigit(c); })) {
            return QMUnexpected(std::string("the audio language tag has an invalid subtag"));
        }
        if (end == normalized.size()) {
            break;
        }
        start = end + 1;
        primary = false;
    }
    if (normalized.size() == 3 && std::all_of(normalized.begin(), normalized.end(), isASCIILetter)) {
        input->setLanguageCode(asciiLowercased(std::move(normalized)));
    } else {
        input->setExtendedLanguageTag(std::move(normalized));
    }
    return {};
}
