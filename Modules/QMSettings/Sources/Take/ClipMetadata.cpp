#include "Shared/ClipRecordHashing.h"
#include "Take/ClipMetadataCharacterClasses.h"

#include <QMSettings/Take/ClipMetadata.h>
#include <QMText/QMTextASCIICase.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The reel's digits parse only as plain ASCII decimal digits within the 64-bit range; digits of other
// scripts are number characters but do not parse.
std::optional<std::int64_t> parseDecimal(std::string_view digits) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string zeroPadded(std::int64_t number, std::int64_t width) {
    std::string digits = std::to_string(number);
    if (static_cast<std::int64_t>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string_view leadingLettersOf(std::string_view text) {
    return text.substr(0, clip_metadata_characters::leadingLetters(text).byteLength);
}

template <class T>
std::optional<T> currentValue(const std::optional<T>& value, std::uint64_t stamp, std::uint64_t epoch) {
    if (stamp != epoch) {
        return std::nullopt;
    }
    return value;
}

// printf's "%g" in the C locale, whatever locale the process runs in.
std::string formatG(double value) {
    std::array<char, 64> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
    return std::string(text.data(), result.ptr);
}

} // namespace

bool ClipMetadata::isEmpty() const {
    return scene.empty() && shot.empty() && reel.empty() && clipName.empty() && cameraLabel.empty() &&
           cameraMake.empty() && cameraModel.empty() && director.empty() && cinematographer.empty() &&
           production.empty() && notes.empty() && keywords.empty() && !isTestClip;
}

std::int64_t ClipMetadata::derivedReelDigitWidth() const {
    const auto letters = clip_metadata_characters::leadingLetters(reel);
    const auto digits = clip_metadata_characters::numberRun(reel, letters.byteLength);
    return std::max<std::int64_t>(static_cast<std::int64_t>(digits.characterCount), 3);
}

void ClipMetadata::setReel(std::string newReel) {
    reel = std::move(newReel);
    const auto letters = clip_metadata_characters::leadingLetters(reel);
    if (letters.byteLength > 0 && !cameraLabelLocked && !userEditedCameraLabel) {
        cameraLabel = reel.substr(0, letters.byteLength);
    }
    const auto digits = clip_metadata_characters::numberRun(reel, letters.byteLength);
    if (digits.byteLength > 0) {
        if (const auto parsed =
                parseDecimal(std::string_view(reel).substr(letters.byteLength, digits.byteLength))) {
            reelNumber = *parsed;
        }
    }
}

void ClipMetadata::setReelNumber(std::int64_t number) {
    const std::int64_t clamped = std::max<std::int64_t>(number, 0);
    const std::int64_t width = derivedReelDigitWidth();
    reel = std::string(leadingLettersOf(reel)) + zeroPadded(clamped, width);
    reelNumber = clamped;
}

void ClipMetadata::setCameraLabelManually(std::string label) {
    cameraLabel = std::move(label);
    cameraLabelLocked = true;
    userEditedCameraLabel = true;
}

void ClipMetadata::setCameraLabelLocked(bool locked) {
    if (locked) {
        cameraLabelLocked = true;
        return;
    }
    cameraLabelLocked = false;
    userEditedCameraLabel = false;
    const std::string_view letters = leadingLettersOf(reel);
    if (!letters.empty()) {
        cameraLabel = std::string(letters);
    }
}

void ClipMetadata::setLensAperture(std::optional<double> value, std::optional<LensApertureKind> kind) {
    lensFStop = value;
    lensApertureScale = LensAperture::make(value, kind);
}

LensApertureKind ClipMetadata::stampedKind(const std::optional<LensAperture>& stamp,
                                           std::optional<double> value) {
    if (!stamp || !value || stamp->value() != *value) {
        return LensApertureKind::unknown;
    }
    return stamp->kind();
}

std::optional<LensAperture> ClipMetadata::lensAperture() const {
    return LensAperture::make(lensFStop, stampedKind(lensApertureScale, lensFStop));
}

void ClipMetadata::markUserEdited(AutoFillField field) {
    switch (field) {
    case AutoFillField::clipName:
        userEditedClipName = true;
        break;
    case AutoFillField::reel:
        userEditedReel = true;
        break;
    case AutoFillField::cameraLabel:
        userEditedCameraLabel = true;
        cameraLabelLocked = true;
        break;
    case AutoFillField::scene:
        userEditedScene = true;
        break;
    case AutoFillField::take:
        userEditedTake = true;
        break;
    case AutoFillField::fps:
        userEditedFPS = true;
        break;
    case AutoFillField::iso:
        userEditedISO = true;
        break;
    case AutoFillField::colorTempK:
        userEditedColorTempK = true;
        break;
    case AutoFillField::tint:
        userEditedTint = true;
        break;
    case AutoFillField::shutterAngle:
        userEditedShutterAngle = true;
        break;
    case AutoFillField::lensFocalMM:
        userEditedLensFocalMM = true;
        break;
    case AutoFillField::lensFStop:
        userEditedLensFStop = true;
        break;
    case AutoFillField::ndOpticalDensity:
        userEditedNDOpticalDensity = true;
        break;
    }
}

void ClipMetadata::resetUserEdited(AutoFillField field) {
    switch (field) {
    case AutoFillField::clipName:
        userEditedClipName = false;
        break;
    case AutoFillField::reel:
        userEditedReel = false;
        break;
    case AutoFillField::cameraLabel:
        userEditedCameraLabel = false;
        break;
    case AutoFillField::scene:
        userEditedScene = false;
        break;
    case AutoFillField::take:
        userEditedTake = false;
        break;
    case AutoFillField::fps:
        userEditedFPS = false;
        break;
    case AutoFillField::iso:
        userEditedISO = false;
        break;
    case AutoFillField::colorTempK:
        userEditedColorTempK = false;
        break;
    case AutoFillField::tint:
        userEditedTint = false;
        break;
    case AutoFillField::shutterAngle:
        userEditedShutterAngle = false;
        break;
    case AutoFillField::lensFocalMM:
        userEditedLensFocalMM = false;
        break;
    case AutoFillField::lensFStop:
        userEditedLensFStop = false;
        break;
    case AutoFillField::ndOpticalDensity:
        userEditedNDOpticalDensity = false;
        break;
    }
}

bool ClipMetadata::isUserEdited(AutoFillField field) const {
    switch (field) {
    case AutoFillField::clipName:
        return userEditedClipName;
    case AutoFillField::reel:
        return userEditedReel;
    case AutoFillField::cameraLabel:
        return userEditedCameraLabel;
    case AutoFillField::scene:
        return userEditedScene;
    case AutoFillField::take:
        return userEditedTake;
    case AutoFillField::fps:
        return userEditedFPS;
    case AutoFillField::iso:
        return userEditedISO;
    case AutoFillField::colorTempK:
        return userEditedColorTempK;
    case AutoFillField::tint:
        return userEditedTint;
    case AutoFillField::shutterAngle:
        return userEditedShutterAngle;
    case AutoFillField::lensFocalMM:
        return userEditedLensFocalMM;
    case AutoFillField::lensFStop:
        return userEditedLensFStop;
    case AutoFillField::ndOpticalDensity:
        return userEditedNDOpticalDensity;
    }
    return false;
}

void ClipMetadata::resetAllUserEdited() {
    userEditedCameraLabel = false;
    forEachClipEditMark(*this, [](std::string_view, bool& mark) { mark = false; });
    userEditedNDOpticalDensity = false;
}

void ClipMetadata::advanceSDIAutoEpoch() {
    sdiAutoEpoch += 1;
} // unsigned: wraps to 0

std::optional<std::string> ClipMetadata::currentSDIAutoClipName() const {
    return currentValue(sdiAutoClipName, sdiAutoClipNameEpoch, sdiAutoEpoch);
}
std::optional<std::string> ClipMetadata::currentSDIAutoClipDisplay() const {
    return currentValue(sdiAutoClipDisplay, sdiAutoClipNameEpoch, sdiAutoEpoch);
}
std::optional<std::string> ClipMetadata::currentSDIAutoReel() const {
    return currentValue(sdiAutoReel, sdiAutoReelEpoch, sdiAutoEpoch);
}
std::optional<std::string> ClipMetadata::currentSDIAutoReelDisplay() const {
    return currentValue(sdiAutoReelDisplay, sdiAutoReelEpoch, sdiAutoEpoch);
}
std::optional<double> ClipMetadata::currentSDIAutoFPS() const {
    return currentValue(sdiAutoFPS, sdiAutoFPSEpoch, sdiAutoEpoch);
}
std::optional<std::int64_t> ClipMetadata::currentSDIAutoISO() const {
    return currentValue(sdiAutoISO, sdiAutoISOEpoch, sdiAutoEpoch);
}
std::optional<std::int64_t> ClipMetadata::currentSDIAutoColorTempK() const {
    return currentValue(sdiAutoColorTempK, sdiAutoColorTempKEpoch, sdiAutoEpoch);
}
std::optional<std::int64_t> ClipMetadata::currentSDIAutoTint() const {
    return currentValue(sdiAutoTint, sdiAutoTintEpoch, sdiAutoEpoch);
}
std::optional<double> ClipMetadata::currentSDIAutoShutterAngle() const {
    return currentValue(sdiAutoShutterAngle, sdiAutoShutterAngleEpoch, sdiAutoEpoch);
}
std::optional<double> ClipMetadata::currentSDIAutoLensFocalMM() const {
    return currentValue(sdiAutoLensFocalMM, sdiAutoLensFocalMMEpoch, sdiAutoEpoch);
}
std::optional<double> ClipMetadata::currentSDIAutoLensFStop() const {
    return currentValue(sdiAutoLensFStop, sdiAutoLensFStopEpoch, sdiAutoEpoch);
}
std::optional<std::string> ClipMetadata::currentSDIAutoLensModel() const {
    return currentValue(sdiAutoLensModel, sdiAutoLensModelEpoch, sdiAutoEpoch);
}
std::optional<double> ClipMetadata::currentSDIAutoNDOpticalDensity() const {
    return currentValue(sdiAutoNDOpticalDensity, sdiAutoNDOpticalDensityEpoch, sdiAutoEpoch);
}
std::optional<double> ClipMetadata::currentSDIAutoSensorFPS() const {
    return currentValue(sdiAutoSensorFPS, sdiAutoSensorFPSEpoch, sdiAutoEpoch);
}

std::optional<LensAperture> ClipMetadata::currentSDIAutoLensAperture() const {
    const auto value = currentSDIAutoLensFStop();
    return LensAperture::make(value, stampedKind(lensApertureSDIAutoScale, value));
}

std::optional<LensAperture> ClipMetadata::resolvedLensAperture() const {
    if (auto visible = lensAperture()) {
        return visible;
    }
    return currentSDIAutoLensAperture();
}

void ClipMetadata::withdrawSDIAutoSensorFPS() {
    sdiAutoSensorFPSEpoch = sdiAutoEpoch - 1;
} // wraps below 0

void ClipMetadata::withdrawSDIAutoNDOpticalDensity() {
    sdiAutoNDOpticalDensityEpoch = sdiAutoEpoch - 1; // wraps below 0
    if (!userEditedNDOpticalDensity) {
        ndOpticalDensity.reset();
    }
}

void ClipMetadata::clearAutoFilledVisibleFieldsPreservingUserEdits() {
    if (!userEditedClipName) {
        clipName.clear();
    }
    if (!userEditedFPS) {
        fps.reset();
    }
    if (!userEditedISO) {
        iso.reset();
    }
    if (!userEditedColorTempK) {
        colorTempK.reset();
    }
    if (!userEditedTint) {
        tint.reset();
    }
    if (!userEditedShutterAngle) {
        shutterAngle.reset();
    }
    if (!userEditedLensFocalMM) {
        lensFocalMM.reset();
    }
    if (!userEditedLensFStop) {
        lensFStop.reset();
        lensApertureScale.reset();
    }
    if (!userEditedNDOpticalDensity) {
        ndOpticalDensity.reset();
    }
}

void ClipMetadata::stampSDIAutoReel(std::string cameraReel, std::optional<std::string> filenameToken,
                                    std::optional<std::string> printed) {
    sdiAutoReel = std::move(cameraReel);
    sdiAutoReelEpoch = sdiAutoEpoch;
    sdiAutoFilenameReel =
        (filenameToken && !filenameToken->empty()) ? std::move(filenameToken) : std::nullopt;
    sdiAutoReelDisplay = (printed && !printed->empty()) ? std::move(printed) : std::nullopt;
}

std::optional<ClipMetadata::ConfirmedFilenameReel> ClipMetadata::confirmedFilenameReel() const {
    if (userEditedReel || !sdiAutoFilenameReel || sdiAutoFilenameReel->empty() || !sdiAutoReel ||
        reel != *sdiAutoReel) {
        return std::nullopt;
    }
    return ConfirmedFilenameReel{*sdiAutoReel, *sdiAutoFilenameReel};
}

std::string ClipMetadata::filenameReel() const {
    if (auto confirmed = confirmedFilenameReel()) {
        return std::move(confirmed->token);
    }
    return reel;
}

void ClipMetadata::restoreConfirmedFilenameReel(const std::string& cameraReel, const std::string& token) {
    // A shorter byte prefix that ends between two characters is a prefix with fewer characters; one
    // that ends inside a character (a letter without its accent) is no prefix at all.
    const bool isProperPrefix = !token.empty() && token.size() < cameraReel.size() &&
                                cameraReel.compare(0, token.size(), token) == 0 &&
                                clip_metadata_characters::isCharacterBoundary(cameraReel, token.size());
    if (sdiAutoReel || userEditedReel || reel != cameraReel || !isProperPrefix) {
        return;
    }
    sdiAutoReel = cameraReel;
    sdiAutoFilenameReel = token;
    sdiAutoReelEpoch = sdiAutoEpoch - 1; // served for file names, but not a current received reel
}

bool ClipMetadata::carriesFreshSDIWireMetadata(QMDate now) const {
    if (!QMTextContainsIgnoringASCIICase(sdiAutoProtocol, "SDI Metadata") || !sdiAutoLastSeen) {
        return false;
    }
    return now.secondsSinceReferenceDate() - sdiAutoLastSeen->secondsSinceReferenceDate() <=
           sdiWireFreshnessWindow;
}

void ClipMetadata::stampReportReadings(const std::optional<QMCameraReportReading>& reading, QMDate now) {
    const QMCameraReportReading* fresh = nullptr;
    if (reading) {
        const double age = now.secondsSinceReferenceDate() - reading->observedAt.secondsSinceReferenceDate();
        if (age >= 0 && age <= sdiWireFreshnessWindow) {
            fresh = &*reading;
        }
    }

    reportFocusDistance = fresh ? fresh->focusDistance : std::nullopt;
    reportSDIOutputColorSpace = fresh ? fresh->sdiOutputColorSpace : std::nullopt;
    reportNDOpticalDensity = fresh ? fresh->ndOpticalDensity : std::nullopt;
    reportExposureTimeMicroseconds = fresh ? fresh->exposureTimeMicroseconds : std::nullopt;

    const bool wasAbsent = !reportCameraFields.has_value();
    QMShotReportEvidenceMap fields = reportCameraFields.value_or(QMShotReportEvidenceMap{});
    const auto keep = [&](std::string_view key, std::optional<std::string> text) {
        if (!text) {
            fields.erase(std::string(key));
            return;
        }
        fields.insert_or_assign(
            std::string(key),
            QMShotReportEvidence(std::move(*text), std::string(QMShotReportEvidence::sourceCamera),
                                 fresh->observedAt, std::nullopt, fresh->timecode, sdiAutoEpoch));
    };
    const auto textOf = [&](auto&& value, auto&& format) -> std::optional<std::string> {
        if (!fresh || !value(*fresh)) {
            return std::nullopt;
        }
        return format(*value(*fresh));
    };
    keep(reportKeyFocusDistance,
         textOf([](const QMCameraReportReading& r) { return r.focusDistance; },
                [](const QMLensFocusDistance& distance) { return distance.reportText(); }));
    keep(reportKeyColorSpace,
         textOf([](const QMCameraReportReading& r) { return r.sdiOutputColorSpace; },
                [](QMSDIOutputColorSpace space) { return std::string(space.reportText()); }));
    keep(reportKeyND, textOf([](const QMCameraReportReading& r) { return r.ndOpticalDensity; },
                             [](double density) { return formatG(density); }));
    keep(reportKeyExposureTime,
         textOf([](const QMCameraReportReading& r) { return r.exposureTimeMicroseconds; },
                [](std::uint32_t microseconds) { return std::to_string(microseconds); }));

    if (wasAbsent && fields.empty()) {
        return;
    }
    reportCameraFields = std::move(fields);
}

std::size_t std::hash<ClipMetadata>::operator()(const ClipMetadata& metadata) const noexcept {
    return hashOfFields(metadata);
}
