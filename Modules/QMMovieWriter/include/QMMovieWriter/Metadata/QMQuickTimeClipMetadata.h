#pragma once
// The clip metadata the view layer hands every take (text keys, mostly text values) as QuickTime
// metadata items of the movie and of its video track, the take's media identifier in it, and the
// language of an audio track.
// Pure functions except QMApplyAVTrackLanguage, which sets the input's language; any thread (the
// language is set under the writer's lock while the take opens).

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMMovieWriter/Metadata/QMQuickTimeMetadataItem.h>
#include <QMMovieWriter/Writer/QMAssetWriter.h>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using QMClipMetadataDictionary = QMPropertyListValue::Dictionary;

// The application's version as the "©too" item names it; a missing part is written "Unknown".
struct QMApplicationVersion {
    std::optional<std::string> shortVersion;
    std::optional<std::string> bundleVersion;

    // This build's version.
    static QMApplicationVersion current();
};

struct QMQuickTimeClipMetadataItems {
    std::vector<QMQuickTimeMetadataItem> movie;
    std::vector<QMQuickTimeMetadataItem> videoTrack;
};

// Every non-empty text value under a non-empty key, in key order, becomes an item (user data for
// keys beginning "©", else QuickTime metadata; "com.apple.proapps.isGood" as "0" or "1" becomes an
// unsigned 8-bit number; the 35 mm equivalent focal length is left out); lens model and iris go to
// the video track. A "©day" item with `now` (UTC, "2026-12-18T05:42:03Z") is always added, and a
// "©too" item naming the application unless the metadata has one.
QMQuickTimeClipMetadataItems QMBuildQuickTimeClipMetadataItems(const QMClipMetadataDictionary& metadata,
                                                               std::chrono::system_clock::time_point now,
                                                               const QMApplicationVersion& version);

namespace QMClipMetadata {

// A 36-character ASCII text that parses as a UUID and is its own lower-case canonical form.
bool isCanonicalLowercaseUUID(std::string_view value);

// The take's media identifier: the canonical lower-case UUID under the metadata key prefix
// followed by ".mediaID"; none for anything else, and for no metadata.
std::optional<QMUUID> mediaIdentifier(const QMClipMetadataDictionary* metadata);

} // namespace QMClipMetadata

// Validates a BCP 47 style language tag (white space trimmed, "_" read as "-", at most 64 bytes, a
// primary subtag of 2 or 3 letters, further subtags of 1 to 8 letters or digits) and sets it on the
// input: three letters as its language code in lower case, any other tag whole as its extended
// language tag; an empty tag sets nothing. A refusal carries the English reason (none for a missing
// input) and sets nothing.
QMExpected<void, std::string> QMApplyAVTrackLanguage(QMAssetWriterInput* input, std::string_view tag);
