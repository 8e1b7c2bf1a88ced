#pragma once
// How one destination path of a take encodes and processes its video: codec, bit rate, colour
// space, LUT, CDL, composite, object matte, burn-ins, preview effects, rotation, record height and
// edit-while-ingest mode. Filled from the writer settings (QMWriterSettingsDecode.h) and handed to
// the writers; a default-constructed spec is a plain Rec.709 take with a timecode track.
// A plain value: copy it freely; any thread. The object matte seed is shared, immutable.

#include <QMColorProcessing/LUT/Baker/QMLUTBakerRecords.h>
#include <QMMovieWriter/Settings/QMEngineColorSpace.h>
#include <QMMovieWriter/Settings/QMWriterPreviewEffects.h>
#include <QMObjectMatte/QMObjectMatteSeed.h>
#include <QMSettings/Destination/VideoRotation.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The growing-file modes a writer understands.
enum class QMWriterEditWhileIngest : std::int32_t {
    none = 0,
    growingQuickTime = 1,
    growingMXF = 3,
};

struct QMVideoEncodeSpec {
    QMEngineColorSpace colorSpace = QMEngineColorSpace::rec709;

    // The codec as four characters ("apch", "avc1", "ai12", ...), the H.264 profile-level text and
    // the data rate (0: the codec's default).
    std::string codecFourCC;
    std::string h264Profile;
    std::int32_t bitrateMbps = 0;
    bool dnxScale = false;
    bool dnxIsHD = false;

    // 0 records at the source's height; else 720, 1080 or 2160 lines.
    std::int32_t recordTargetHeight = 0;
    QMWriterEditWhileIngest editWhileIngest = QMWriterEditWhileIngest::none;
    VideoRotation rotation = VideoRotation::none;
    bool writeTimecodeTrack = true;

    bool burnInTimecode = false;
    bool burnInSourceName = false;
    std::string burnInSourceNameText;

    std::string lutPath;
    double lutStrength = 1.0;

    bool hasCDL = false;
    std::array<double, 3> cdlSlope{1, 1, 1};
    std::array<double, 3> cdlOffset{0, 0, 0};
    std::array<double, 3> cdlPower{1, 1, 1};
    double cdlSaturation = 1.0;
    CDLProcessingStyle cdlProcessingStyle = CDLProcessingStyle::legacy;
    // How much of the grade is applied, 0 to 1.
    double cdlAmount = 1.0;

    QMCompositeUniforms composite{};

    bool objectMatteBake = false;
    std::string objectMatteSourceIdentity;
    std::uint64_t objectMatteSelectionRevision = 0;
    bool objectMatteSelected = false;
    float objectMattePointX = 0.5f;
    float objectMattePointY = 0.5f;
    bool objectMatteInverted = false;
    std::shared_ptr<const QMObjectMatteSeed> objectMatteSeed;

    QMWriterPreviewEffects preview;
    bool deinterlace = false;
};
