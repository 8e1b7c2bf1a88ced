#pragma once
// The exact start timecode entry of a take's clip metadata (the metadata key prefix followed by
// ".startTimecode"), which the writer sets from the take itself rather than trusting the view
// layer's. Pure function; any thread.

#include <QMMovieWriter/Metadata/QMQuickTimeClipMetadata.h>
#include <optional>
#include <string_view>

namespace QMClipMetadata {

// A copy of the metadata whose start timecode entry holds the text, or has none when the text is
// empty; none when the result would be empty (and for no metadata with an empty text).
std::optional<QMClipMetadataDictionary>
dictionaryByOverridingExactStartTimecode(const QMClipMetadataDictionary* metadata, std::string_view timecode);

} // namespace QMClipMetadata
