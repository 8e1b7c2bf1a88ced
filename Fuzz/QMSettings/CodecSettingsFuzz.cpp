// Feeds fuzzer bytes to the stored forms of a destination's codec, video, automation and colour
// choices: as raw value text (a preset, growing-file mode, auto-split interval or container that
// decodes must write back the same text; the record resolution reader never fails) and, when they
// parse as JSON, to the JSON decoders, whose decoded values must write out and read back equal.
#include "Destination/DestinationJSON.h"
#include "Look/LookJSON.h"
#include "Recording/RecordingJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Destination/AVPreset.h>
#include <QMSettings/Destination/AutoSplitInterval.h>
#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Destination/FileTypeOverride.h>
#include <QMSettings/Destination/H264Profile.h>
#include <QMSettings/Destination/VideoBitrateMode.h>
#include <QMSettings/Destination/VideoRotation.h>
#include <QMSettings/Look/CameraInputColorSpace.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <QMSettings/Recording/RecordResolution.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class T> void checkJSONRoundTrip(const QMJSON& json) {
    const auto value = fromJSON<T>(json);
    if (!value) {
        return;
    }
    const auto reread = fromJSON<T>(toJSON(*value));
    if (!reread || !(*reread == *value)) {
        std::abort();
    }
}

template <class T> void checkRawValue(std::string_view text) {
    if (const auto value = T::fromRawValue(text)) {
        if (value->rawValue() != text) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    checkRawValue<AVPreset>(text);
    checkRawValue<EditWhileIngest>(text);
    checkRawValue<AutoSplitInterval>(text);
    checkRawValue<FileTypeOverride>(text);
    const RecordResolution resolution = RecordResolution::normalizingPersisted(text);
    if (RecordResolution::fromRawValue(text).value_or(RecordResolution::auto_) != resolution) {
        std::abort();
    }
    if (const auto preset = AVPreset::fromRawValue(text)) {
        // Width, height and rate from the input's length: any signal must be answered, never crash.
        const auto width = static_cast<std::int64_t>(size) * 97;
        const auto fourCC =
            preset->resolvedCodecFourCC(width, width / 2, static_cast<double>(size) / 3, size % 2);
        if (fourCC && fourCC->size() != 4) {
            std::abort();
        }
    }

    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    checkJSONRoundTrip<H264Profile>(*json);
    checkJSONRoundTrip<VideoBitrateMode>(*json);
    checkJSONRoundTrip<VideoRotation>(*json);
    checkJSONRoundTrip<ClassicDurationBoundaryAction>(*json);
    checkJSONRoundTrip<RecordResolution>(*json);
    checkJSONRoundTrip<CameraInputColorSpace>(*json);
    return 0;
}
