#pragma once
// One recording destination: the folder takes are written into and everything that decides how
// they are written there (codec and video encoding, file naming, growing-file mode and its
// automation, Classic writer settings, post-processing, audio tracks, colour tag, resolution).
//
// Every destination is made through the normalising initialiser, whether new, duplicated or loaded
// from a saved configuration, so all of them obey the same rules: erase-existing off, no container
// override, no closed captions, no auto-split or loop recording under a mode that needs a stable
// public file, clamped durations, a Classic new-file flag that never meets Classic loop, an audio
// codec and AAC rate the tracks can carry, and a manual bit rate in range. Writing a field later
// stores it as given (only fileTypeOverride and writeCC refuse other values) and re-runs nothing;
// normalizingGrowingAutomation() applies the automation rule again.
//
// No JSON coding of its own: the configuration document keeps a saved form and rebuilds the
// destination through the initialiser.
//
// A value type: copies are independent. No synchronisation of its own: the view model edits
// destinations on the main thread; other threads get copies.

#include <QMSettings/Destination/DestinationFields.h>
#include <QMSettings/Destination/GrowingAutomationConflict.h>
#include <QMSettings/Destination/GrowingFileAutomationPolicy.h>
#include <QMSettings/Destination/GrowingPostProcessConflict.h>
#include <QMSettings/Naming/FilenameRenderPolicy.h>
#include <QMSettings/Naming/NamingContext.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct Destination : DestinationFields {
    using NormalizedAutomation = GrowingFileAutomationPolicy::NormalizedAutomation;
    using GrowingAutomationConflict = ::GrowingAutomationConflict;
    using GrowingPostProcessConflict = ::GrowingPostProcessConflict;

    // The longest file name, extension included, that file systems accept, in UTF-8 bytes.
    static constexpr std::size_t maximumFileNameBytes = 255;
    // Bytes a file name base leaves free for what recording appends before the extension: the
    // rehearsal mark "_REH" and a collision number from "_1" to "_9999".
    static constexpr std::size_t reservedSuffixBytes = 9;

    // Stores the fields with the destination rules applied (see above); cannot fail.
    explicit Destination(DestinationFields fields);

    // The render policy of nameFormat and filenameUsesShortCameraClipID.
    FilenameRenderPolicy filenameRenderPolicy() const;
    // The file name without folder and extension: nameFormat rendered for the context (the file
    // rule, fixed sequence and per-mode sequences are the caller's), made safe as a file name
    // whatever the template and values hold. Control characters (C0, DEL, C1, U+2028, U+2029)
    // become "_" and "/" and "\" become "-", so the base never splits a path; a base that would be
    // empty, "." or ".." is "Untitled_" and the context's counter in decimal; and a base too long
    // to fit in maximumFileNameBytes together with reservedSuffixBytes, "." and the recording
    // extension is cut back at a character (grapheme cluster) boundary so that it fits.
    std::string filenameBase(const NamingContext& context) const;
    // "mxf" when the mode recorded is growingMXF, else the preset's extension; no leading dot.
    std::string recordingFileExtension() const;
    // True for an "mp4" or "m4v" recording: those carry neither slate metadata nor a timecode track.
    bool recordingContainerDropsSlateMetadataAndTimecode() const;

    // Only a destination whose recorded mode is classic offers these; none can while the Classic
    // writer is unavailable.
    bool classicPauseTransportAvailable() const;
    std::optional<ClassicRecordingBoundaryPolicy> activeClassicBoundaryPolicy() const;

    // A copy with autoSplit and loopRecording normalised for the destination's own mode; an
    // unchanged copy when nothing needed changing.
    Destination normalizingGrowingAutomation() const;

    static NormalizedAutomation normalizedAutomation(EditWhileIngest editWhileIngest,
                                                     AutoSplitInterval autoSplit, bool loopRecording) {
        return GrowingFileAutomationPolicy::normalizedAutomation(editWhileIngest, autoSplit, loopRecording);
    }
    static std::optional<GrowingAutomationConflict> growingAutomationConflict(EditWhileIngest editWhileIngest,
                                                                              AutoSplitInterval autoSplit,
                                                                              bool loopRecording) {
        return GrowingFileAutomationPolicy::growingAutomationConflict(editWhileIngest, autoSplit,
                                                                      loopRecording);
    }
    static bool isGrowingMoveFolderEngaged(std::string_view postProcessMoveToFolder) {
        return GrowingFileAutomationPolicy::isGrowingMoveFolderEngaged(postProcessMoveToFolder);
    }
    static std::optional<GrowingPostProcessConflict>
    growingPostProcessConflict(EditWhileIngest editWhileIngest, bool postProcessEnabled,
                               std::string_view postProcessMoveToFolder) {
        return GrowingFileAutomationPolicy::growingPostProcessConflict(editWhileIngest, postProcessEnabled,
                                                                       postProcessMoveToFolder);
    }
    static std::optional<GrowingPostProcessConflict>
    growingPostProcessConflict(EditWhileIngest editWhileIngest, GrowingPostProcessConflict engaging,
                               bool to) {
        return GrowingFileAutomationPolicy::growingPostProcessConflict(editWhileIngest, engaging, to);
    }

    // All 44 fields in field order; destinations differing only in id differ.
    friend bool operator==(const Destination&, const Destination&) = default;
};

// Feeds all 44 fields in field order (optionals with a presence flag first).
template <> struct std::hash<Destination> {
    std::size_t operator()(const Destination& destination) const noexcept;
};
