#pragma once
// Turns the writer settings of one destination path into the video encode spec and the file
// lifecycle policy of its take, refusing any dictionary that is malformed or asks for something the
// writers cannot do; and the recording colour preflight the view layer asks before a take starts.
// Pure functions of their arguments; they keep no state and may run on any thread.

#include <QMMovieWriter/Lifecycle/QMWriterFileLifecyclePolicy.h>
#include <QMMovieWriter/Settings/QMVideoEncodeSpec.h>
#include <QMMovieWriter/Settings/QMWriterSettings.h>
#include <QMObjectMatte/QMObjectMatteRect.h>
#include <cstdint>
#include <memory>

// Decodes `settings` (null: the settings were not a dictionary) into the records, which the caller
// constructs with their defaults. True when the dictionary is accepted. A refusal says nothing more
// and may leave both records partly filled: the caller discards them and refuses the recording. The
// colour space, bit rate, rotation, edit-while-ingest mode and record height are reset to their
// defaults first, even for a refusal; every other field keeps the caller's value unless a key sets
// it.
bool QMDecodeVideoEncodeSpecFromSettings(const QMWriterSettingsDictionary* settings, QMVideoEncodeSpec& spec,
                                         QMWriterFileLifecyclePolicy& policy);

// A value that is not finite gives 1; below 0 gives 0, above 1 gives 1.
double QMNormalizedCDLAmount(double amount);

// Whether the processing a take asks for may be baked into a file of its colour space.
enum class QMRecordingColorPreflight : std::int32_t {
    clear = 0,
    blocked = 1,
    // The input's colour decides (follow the input), or the settings could not be decoded.
    pending = 2,
};

// Rec.709: clear. Follow the input: pending when the take bakes processing, else clear. Any other
// colour space: blocked when it bakes processing, else clear. An undecodable dictionary: pending.
QMRecordingColorPreflight
QMRecordingColorPreflightForVideoSettings(const QMWriterSettingsDictionary* settings);

// A seed from a frame, a normalised box, a media time (seconds) and the selection revision; empty
// without a frame or when the seed is not valid.
std::shared_ptr<const QMObjectMatteSeed> QMBridgeObjectMatteSeed(QMPixelBufferRef frame,
                                                                 QMObjectMatteRect box, double mediaTime,
                                                                 std::uint64_t revision);
// A seed from the settings' "objectMatteSeed..." keys; empty when any is missing or of the wrong
// kind, or when its revision is not the expected selection revision.
std::shared_ptr<const QMObjectMatteSeed> QMBridgeObjectMatteSeed(const QMWriterSettingsDictionary* settings,
                                                                 std::uint64_t expectedSelectionRevision);
