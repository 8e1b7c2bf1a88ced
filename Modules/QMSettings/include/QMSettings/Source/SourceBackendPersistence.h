#pragma once
// The stored names of the capture backends, used by saved sources and by the UVC landing rule.
// Pure functions; any thread.

#include <QMMediaTypes/SourceBackend.h>
#include <optional>
#include <string_view>

// "deckLink", "aja", "uvc" or "ndi".
std::string_view persistenceToken(SourceBackend backend);
// The backend whose token matches exactly (case-sensitive); none for any other text.
std::optional<SourceBackend> sourceBackend(std::string_view persistenceToken);
