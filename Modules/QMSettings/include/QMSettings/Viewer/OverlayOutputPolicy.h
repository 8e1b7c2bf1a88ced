#pragma once
// What the program-out tab says about the selected source: whether its overlay geometry reaches
// program output, and whether the tally border can be drawn there. Only DeckLink and AJA sources
// are processed for program output, HDR signals pass unprocessed, and interlaced signals admit
// only half turns and no scaling. Pure functions; any thread.

#include <QMMediaTypes/SourceBackend.h>
#include <QMSettings/Viewer/OverlayOutputTransform.h>
#include <QMSettings/Viewer/ProgramOutGeometryNotice.h>
#include <QMSettings/Viewer/ProgramOutTallyNotice.h>
#include <optional>
#include <string_view>

namespace OverlayOutputPolicy {

// None for an identity transform. observedFormatLabel: the source's observed input format.
std::optional<ProgramOutGeometryNotice> notice(const OverlayOutputTransform& transform, SourceBackend backend,
                                               bool processedOutput, bool signalIsHDR,
                                               std::string_view observedFormatLabel);

// None when the tally is not wanted or is drawn.
std::optional<ProgramOutTallyNotice> tallyNotice(bool enabled, SourceBackend backend, bool processedOutput,
                                                 bool signalIsHDR);

} // namespace OverlayOutputPolicy
