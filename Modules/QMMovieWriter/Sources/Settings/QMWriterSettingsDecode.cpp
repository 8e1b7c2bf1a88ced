#include "Settings/QMWriterSettingsValues.h"

#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMMovieWriter/Format/QMWriterCodecChecks.h>
#include <QMMovieWriter/Settings/QMWriterSettingsDecode.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace QMWriterSettingsValues;

constexpr std::array<std::string_view, 31> kNumberKeys{"deferPublicPublication",
                                                       "colorSpace",
                                                       "editWhileIngest",
                                                       "publicWhileWriting",
                                                       "writerOptional",
                                                       "movieFragmentSeconds",
                                                       "initialMovieFragmentSeconds",
                                                       "autoSplitEnabled",
                                                       "finalizationMode",
                                                       "finalizationDeviceID",
                                                       "bitrateMbps",
                                                       "dnxScale",
                                                       "dnxIsHD",
                                                       "burnInTimecode",
                                                       "burnInSourceName",
                                                       "writeTimecodeTrack",
                                                       "lutStrength",
                                                       "cdlAmount",
                                                       "cdlProcessingStyle",
                                                       "previewEffectsEnabled",
                                                       "previewScale",
                                                       "previewFlipH",
                                                       "previewFlipV",
                                                       "previewMetadataPinned",
                                                       "previewMetadataStrip",
                                                       "previewGridMode",
                                                       "previewLetterboxAspect",
                                                       "previewCenterCross",
                                                       "deinterlace",
                                                       "rotation",
                                                       "recordTargetHeight"};
constexpr std::array<std::string_view, 4> kTextKeys{"h264Profile", "codecFourCC", "burnInSourceNameText",
                                                    "lutPath"};
constexpr std::array<std::string_view, 2> kNumberArrayKeys{"composite", "cdl"};

// The objectMatteSeed... keys.
constexpr std::string_view kSeedFrameKey = "objectMatteSeedFrame";
constexpr std::array<std::string_view, 6> kSeedNumberKeys{
    "objectMatteSeedBoxX",      "objectMatteSeedBoxY",      "objectMatteSeedBoxWidth",
    "objectMatteSeedBoxHeight", "objectMatteSeedMediaTime", "objectMatteSeedRevision"};

constexpr std::size_t kCompositeBaseEntries = 12;
constexpr std::size_t kCDLEntries = 10;

class SettingsReader {
public:
    explicit SettingsReader(const QMWriterSettingsDictionary& settings) : settings_(settings) {}

    const QMPropertyListValue* value(std::string_view key) const { return findValue(settings_, key); }
    bool present(std::string_view key) const { return find(settings_, key) != nullptr; }

    // Present keys of each kind hold that kind.
    bool kindsAreValid() const {
        for (std::string_view key : kNumberKeys) {
            if (present(key) && !numberAt(key)) {
                return false;
            }
        }
        for (std::string_view key : kTextKeys) {
            if (!present(key)) {
                continue;
            }
            const QMPropertyListValue* text = value(key);
            if (text == nullptr || text->stringValue() == nullptr || !QMUTF8IsValid(*text->stringValue())) {
                return false;
            }
        }
        for (std::string_view key : kNumberArrayKeys) {
            if (present(key) && numberArray(key) == nullptr) {
                return false;
            }
        }
        return true;
    }

    const QMPropertyListValue* numberAt(std::string_view key) const {
        const QMPropertyListValue* number = value(key);
        return number != nullptr && isNumber(*number) ? number : nullptr;
    }

    const QMPropertyListValue::Array* numberArray(std::string_view key) const {
        const QMPropertyListValue* array = value(key);
        if (array == nullptr || array->arrayValue() == nullptr) {
            return nullptr;
        }
        for (const QMPropertyListValue& element : *array->arrayValue()) {
            if (!isNumber(element)) {
                return nullptr;
            }
        }
        return array->arrayValue();
    }

    void readBool(std::string_view key, bool& field) const {
        if (const QMPropertyListValue* number = numberAt(key)) {
            field = boolOf(*number);
        }
    }
    void readInt32(std::string_view key, std::int32_t& field) const {
        if (const QMPropertyListValue* number = numberAt(key)) {
            field = int32Of(*number);
        }
    }
    void readDouble(std::string_view key, double& field) const {
        if (const QMPropertyListValue* number = numberAt(key)) {
            field = doubleOf(*number);
        }
    }
    void readText(std::string_view key, std::string& field) const {
        if (const QMPropertyListValue* text = value(key); text != nullptr && text->stringValue() != nullptr) {
            field = *text->stringValue();
        }
    }

private:
    const QMWriterSettingsDictionary& settings_;
};

bool isWholeFinite(double number) {
    return std::isfinite(number) && std::trunc(number) == number;
}

// Clamped to [lowest, highest]; not-a-number becomes `nanValue`.
double clampedOr(double number, double lowest, double highest, double nanValue) {
    return std::isnan(number) ? nanValue : std::clamp(number, lowest, highest);
}

bool applyFinalization(const SettingsReader& reader, QMWriterFileLifecyclePolicy& policy) {
    const QMPropertyListValue* mode = reader.numberAt("finalizationMode");
    const QMPropertyListValue* device = reader.numberAt("finalizationDeviceID");
    if ((mode == nullptr) != (device == nullptr)) {
        return false;
    }
    if (mode == nullptr) {
        return true;
    }
    const double modeNumber = doubleOf(*mode);
    if (modeNumber != 0 && modeNumber != 1) {
        return false;
    }
    policy.finalizationReceipt =
        QMFinalizationReceiptMake(uint64Of(*device), static_cast<std::uint32_t>(modeNumber));
    return true;
}

bool applyObjectMatte(const QMWriterSettingsDictionary& settings, const SettingsReader& reader,
                      QMVideoEncodeSpec& spec) {
    if (reader.present("objectMatteBake")) {
        const QMPropertyListValue* bake = reader.numberAt("objectMatteBake");
        if (bake == nullptr) {
            return false;
        }
        spec.objectMatteBake = boolOf(*bake);
    }
    if (!spec.objectMatteBake) {
        return true;
    }
    const QMPropertyListValue* identity = reader.value("objectMatteSourceIdentity");
    if (identity == nullptr || identity->stringValue() == nullptr || identity->stringValue()->empty()) {
        return false;
    }
    const QMPropertyListValue* revision = reader.numberAt("objectMatteSelectionRevision");
    const QMPropertyListValue* selected = reader.numberAt("objectMatteSelected");
    const QMPropertyListValue* pointX = reader.numberAt("objectMattePointX");
    const QMPropertyListValue* pointY = reader.numberAt("objectMattePointY");
    const QMPropertyListValue* inverted = reader.numberAt("objectMatteInverted");
    if (revision == nullptr || selected == nullptr || pointX == nullptr || pointY == nullptr ||
        inverted == nullptr) {
        return false;
    }
    spec.objectMatteSourceIdentity = *identity->stringValue();
    spec.objectMatteSelectionRevision = uint64Of(*revision);
    spec.objectMatteSelected = boolOf(*selected);
    spec.objectMattePointX = static_cast<float>(doubleOf(*pointX));
    spec.objectMattePointY = static_cast<float>(doubleOf(*pointY));
    spec.objectMatteInverted = boolOf(*inverted);
    spec.objectMatteSeed = QMBridgeObjectMatteSeed(&settings, spec.objectMatteSelectionRevision);

    const auto pointInside = [](float point) { return std::isfinite(point) && point >= 0 && point <= 1; };
    return !spec.objectMatteSourceIdentity.empty() && pointInside(spec.objectMattePointX) &&
           pointInside(spec.objectMattePointY) &&
           (!spec.objectMatteSelected || spec.objectMatteSeed != nullptr);
}

bool applyRecordTargetHeight(const SettingsReader& reader, QMVideoEncodeSpec& spec) {
    if (!reader.present("recordTargetHeight")) {
        return true;
    }
    const QMPropertyListValue* height = reader.numberAt("recordTargetHeight");
    if (height == nullptr || isBooleanNumber(*height)) {
        return false;
    }
    const double lines = doubleOf(*height);
    if (!isWholeFinite(lines) || (lines != 0 && lines != 720 && lines != 1080 && lines != 2160)) {
        return false;
    }
    spec.recordTargetHeight = static_cast<std::int32_t>(lines);
    return true;
}

bool applyEditWhileIngest(const SettingsReader& reader, QMVideoEncodeSpec& spec) {
    const QMPropertyListValue* mode = reader.numberAt("editWhileIngest");
    if (mode == nullptr) {
        return true;
    }
    const double number = doubleOf(*mode);
    if (number == 0) {
        spec.editWhileIngest = QMWriterEditWhileIngest::none;
    } else if (number == 1) {
        spec.editWhileIngest = QMWriterEditWhileIngest::growingQuickTime;
    } else if (number == 3) {
        spec.editWhileIngest = QMWriterEditWhileIngest::growingMXF;
    } else {
        return false;
    }
    return true;
}

std::uint32_t uint32At(const QMPropertyListValue::Array& array, std::size_t index) {
    return static_cast<std::uint32_t>(uint64Of(array[index]));
}
float floatAt(const QMPropertyListValue::Array& array, std::size_t index) {
    return static_cast<float>(doubleOf(array[index]));
}

// Fills the composite record by index, group by group, as far as the array reaches.
void applyComposite(const QMPropertyListValue::Array& entries, QMCompositeUniforms& composite) {
    const std::size_t count = entries.size();
    composite.mode = uint32At(entries, 0);
    composite.opacity = floatAt(entries, 1);
    composite.wipe = floatAt(entries, 2);
    composite.hasPlate = 0;
    composite.keyR = floatAt(entries, 4);
    composite.keyG = floatAt(entries, 5);
    composite.keyB = floatAt(entries, 6);
    composite.keySimilarity = floatAt(entries, 7);
    composite.keySmoothness = floatAt(entries, 8);
    composite.keySpill = floatAt(entries, 9);
    composite.keyEnabled = uint32At(entries, 10);
    if (count >= 14) {
        composite.wipeAngle = floatAt(entries, 11);
        composite.wipeFeather = floatAt(entries, 12);
        composite.diffGain = floatAt(entries, 13);
    }
    if (count >= 21) {
        composite.keyInvert = uint32At(entries, 14);
        composite.keyChoke = floatAt(entries, 15);
        composite.showMatte = uint32At(entries, 16);
        composite.blendMode = uint32At(entries, 17);
        composite.plateOffsetX = floatAt(entries, 18);
        composite.plateOffsetY = floatAt(entries, 19);
        composite.plateScale = floatAt(entries, 20);
    }
    if (count >= 22) {
        composite.keyType = uint32At(entries, 21);
    }
    if (count >= 25) {
        composite.matteBlack = floatAt(entries, 22);
        composite.matteWhiteInv = floatAt(entries, 23);
        composite.plateFG = uint32At(entries, 24);
    }
    if (count >= 26) {
        composite.keyTargetPlate = uint32At(entries, 25);
    }
}

void applyCDL(const QMPropertyListValue::Array& entries, QMVideoEncodeSpec& spec) {
    spec.hasCDL = true;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        spec.cdlSlope[channel] = doubleOf(entries[channel]);
        spec.cdlOffset[channel] = doubleOf(entries[3 + channel]);
        // std::fmax takes the number over a NaN: a NaN power becomes 0.01.
        spec.cdlPower[channel] = std::fmax(doubleOf(entries[6 + channel]), 0.01);
    }
    spec.cdlSaturation = std::fmax(doubleOf(entries[9]), 0.0);
}

bool applyCDLStyleAndAmount(const SettingsReader& reader, QMVideoEncodeSpec& spec) {
    if (const QMPropertyListValue* style = reader.numberAt("cdlProcessingStyle")) {
        const double number = doubleOf(*style);
        if (!isWholeFinite(number)) {
            return false;
        }
        const std::optional<CDLProcessingStyle> parsed =
            CDLProcessingStyle::fromRawValue(static_cast<std::int64_t>(std::clamp(number, -1.0, 3.0)));
        if (!parsed) {
            return false;
        }
        spec.cdlProcessingStyle = *parsed;
    }
    if (const QMPropertyListValue* amount = reader.numberAt("cdlAmount")) {
        const double number = doubleOf(*amount);
        if (!std::isfinite(number)) {
            return false;
        }
        spec.cdlAmount = QMNormalizedCDLAmount(number);
    }
    return true;
}

QMCDLParams cdlParamsOf(const QMVideoEncodeSpec& spec) {
    QMCDLParams params;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        params.slope[channel] = static_cast<float>(spec.cdlSlope[channel]);
        params.offset[channel] = static_cast<float>(spec.cdlOffset[channel]);
        params.power[channel] = static_cast<float>(spec.cdlPower[channel]);
    }
    params.saturation = static_cast<float>(spec.cdlSaturation);
    params.enabled = 1.0f;
    params.strengthInv = static_cast<float>(1.0 - spec.cdlAmount);
    params.processingStyle = static_cast<float>(spec.cdlProcessingStyle.rawValue());
    return params;
}

void applyPreview(const SettingsReader& reader, QMVideoEncodeSpec& spec) {
    reader.readBool("previewEffectsEnabled", spec.preview.enabled);
    if (const QMPropertyListValue* scale = reader.numberAt("previewScale")) {
        spec.preview.scale = clampedOr(doubleOf(*scale), 1.0, 2.0, 2.0);
    }
    reader.readBool("previewFlipH", spec.preview.flipH);
    reader.readBool("previewFlipV", spec.preview.flipV);
    reader.readBool("previewMetadataPinned", spec.preview.metadataPinned);
    if (const QMPropertyListValue* strip = reader.numberAt("previewMetadataStrip")) {
        spec.preview.metadataStrip = clampedOr(doubleOf(*strip), 0.0, 0.2, 0.2);
    }
    if (const QMPropertyListValue* grid = reader.numberAt("previewGridMode")) {
        spec.preview.gridMode = std::clamp(int32Of(*grid), 0, 3);
    }
    if (const QMPropertyListValue* aspect = reader.numberAt("previewLetterboxAspect")) {
        const double number = doubleOf(*aspect);
        spec.preview.letterboxAspect = std::isnan(number) || number < 0 ? 0.0 : number;
    }
    reader.readBool("previewCenterCross", spec.preview.centerCross);
    reader.readBool("deinterlace", spec.deinterlace);
    if (const QMPropertyListValue* rotation = reader.numberAt("rotation")) {
        // Any other angle is dropped without refusing the dictionary.
        if (const std::optional<VideoRotation> angle = VideoRotation::fromRawValue(int32Of(*rotation))) {
            spec.rotation = *angle;
        }
    }
}

} // namespace

double QMNormalizedCDLAmount(double amount) {
    if (!std::isfinite(amount)) {
        return 1.0;
    }
    return std::clamp(amount, 0.0, 1.0);
}

bool QMDecodeVideoEncodeSpecFromSettings(const QMWriterSettingsDictionary* settings, QMVideoEncodeSpec& spec,
                                         QMWriterFileLifecyclePolicy& policy) {
    spec.colorSpace = QMEngineColorSpace::rec709;
    spec.bitrateMbps = 0;
    spec.rotation = VideoRotation::none;
    spec.editWhileIngest = QMWriterEditWhileIngest::none;
    spec.recordTargetHeight = 0;
    if (settings == nullptr) {
        return false;
    }
    const SettingsReader reader(*settings);

    if (reader.present("recordingDataRateValidationFailed")) {
        const QMPropertyListValue* failed = reader.numberAt("recordingDataRateValidationFailed");
        if (failed == nullptr || boolOf(*failed)) {
            return false;
        }
    }
    if (!reader.kindsAreValid()) {
        return false;
    }
    const QMPropertyListValue::Array* composite = reader.numberArray("composite");
    if (composite != nullptr && composite->size() != kCompositeBaseEntries &&
        composite->size() < kCompositeBaseEntries + 2) {
        return false;
    }
    const QMPropertyListValue::Array* cdl = reader.numberArray("cdl");
    if (cdl != nullptr && cdl->size() != kCDLEntries) {
        return false;
    }

    reader.readBool("deferPublicPublication", policy.deferPublicPublication);
    bool publicWhileWriting = false;
    reader.readBool("publicWhileWriting", publicWhileWriting);
    policy.publicWhileWriting = policy.publicWhileWriting || publicWhileWriting;
    bool writerOptional = false;
    reader.readBool("writerOptional", writerOptional);
    if (writerOptional) {
        return false;
    }
    reader.readDouble("movieFragmentSeconds", policy.movieFragmentSeconds);
    reader.readDouble("initialMovieFragmentSeconds", policy.initialMovieFragmentSeconds);
    reader.readBool("autoSplitEnabled", policy.autoSplitEnabled);
    if (!applyFinalization(reader, policy)) {
        return false;
    }

    if (const QMPropertyListValue* colorSpace = reader.numberAt("colorSpace")) {
        const std::int32_t raw = int32Of(*colorSpace);
        if (!QMColorSpaceRawValueIsSupported(raw)) {
            return false;
        }
        spec.colorSpace = static_cast<QMEngineColorSpace>(raw);
    }
    if (!applyObjectMatte(*settings, reader, spec) || !applyRecordTargetHeight(reader, spec) ||
        !applyEditWhileIngest(reader, spec)) {
        return false;
    }

    reader.readText("h264Profile", spec.h264Profile);
    reader.readInt32("bitrateMbps", spec.bitrateMbps);
    reader.readBool("dnxScale", spec.dnxScale);
    reader.readBool("dnxIsHD", spec.dnxIsHD);
    reader.readText("codecFourCC", spec.codecFourCC);
    reader.readBool("burnInTimecode", spec.burnInTimecode);
    reader.readBool("burnInSourceName", spec.burnInSourceName);
    reader.readBool("writeTimecodeTrack", spec.writeTimecodeTrack);
    reader.readText("burnInSourceNameText", spec.burnInSourceNameText);
    reader.readText("lutPath", spec.lutPath);
    if (const QMPropertyListValue* strength = reader.numberAt("lutStrength")) {
        spec.lutStrength = clampedOr(doubleOf(*strength), 0.0, 1.0, 1.0);
    }

    if (composite != nullptr) {
        applyComposite(*composite, spec.composite);
    }
    if (cdl != nullptr) {
        applyCDL(*cdl, spec);
    }
    if (!applyCDLStyleAndAmount(reader, spec)) {
        return false;
    }
    if (spec.hasCDL && !QMLUTBaker::admitsGrade(cdlParamsOf(spec))) {
        return false;
    }
    applyPreview(reader, spec);
    return true;
}

QMRecordingColorPreflight
QMRecordingColorPreflightForVideoSettings(const QMWriterSettingsDictionary* settings) {
    QMVideoEncodeSpec spec;
    QMWriterFileLifecyclePolicy policy;
    if (!QMDecodeVideoEncodeSpecFromSettings(settings, spec, policy)) {
        return QMRecordingColorPreflight::pending;
    }
    const bool bakesProcessing = QMWriterSpecRequestsPictureProcessing(&spec);
    switch (spec.colorSpace) {
    case QMEngineColorSpace::rec709:
        return QMRecordingColorPreflight::clear;
    case QMEngineColorSpace::followInput:
        return bakesProcessing ? QMRecordingColorPreflight::pending : QMRecordingColorPreflight::clear;
    default:
        return bakesProcessing ? QMRecordingColorPreflight::blocked : QMRecordingColorPreflight::clear;
    }
}

std::shared_ptr<const QMObjectMatteSeed> QMBridgeObjectMatteSeed(QMPixelBufferRef frame,
                                                                 QMObjectMatteRect box, double mediaTime,
                                                                 std::uint64_t revision) {
    if (!frame) {
        return nullptr;
    }
    auto seed = std::make_shared<const QMObjectMatteSeed>(std::move(frame), box, mediaTime, revision);
    return seed->valid() ? seed : nullptr;
}

std::shared_ptr<const QMObjectMatteSeed> QMBridgeObjectMatteSeed(const QMWriterSettingsDictionary* settings,
                                                                 std::uint64_t expectedSelectionRevision) {
    if (settings == nullptr) {
        return nullptr;
    }
    const QMWriterSettingsValue* frameEntry = find(*settings, kSeedFrameKey);
    const QMPixelBufferRef* frame =
        frameEntry == nullptr ? nullptr : std::get_if<QMPixelBufferRef>(frameEntry);
    if (frame == nullptr) {
        return nullptr;
    }
    std::array<const QMPropertyListValue*, kSeedNumberKeys.size()> numbers{};
    for (std::size_t index = 0; index < kSeedNumberKeys.size(); ++index) {
        numbers[index] = findValue(*settings, kSeedNumberKeys[index]);
        if (numbers[index] == nullptr || !isNumber(*numbers[index])) {
            return nullptr;
        }
    }
    if (uint64Of(*numbers[5]) != expectedSelectionRevision) {
        return nullptr;
    }
    const QMObjectMatteRect box{doubleOf(*numbers[0]), doubleOf(*numbers[1]), doubleOf(*numbers[2]),
                                doubleOf(*numbers[3])};
    return QMBridgeObjectMatteSeed(*frame, box, doubleOf(*numbers[4]), expectedSelectionRevision);
}
