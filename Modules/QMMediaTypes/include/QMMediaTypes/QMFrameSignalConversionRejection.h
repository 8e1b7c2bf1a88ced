#pragma once
// Why a pixel buffer was refused as input of a Rec.709 SDR conversion. A plain value: copy it
// freely; any thread.

#include <QMMediaTypes/QMFrameSignalEnums.h>
#include <QMMediaTypes/VideoColorSpace.h>
#include <optional>

class QMFrameSignalRec709SDRConversionInputRejection {
public:
    enum class Kind {
        // The resolved colour space is not admitted by the breadth; carries that colour space.
        colorSpaceNotRec709,
        // An ICC profile, gamma level, HDR metadata or log curve is attached; carries which.
        alternateAuthority,
        resolveFailed,
        cgColorSpaceNameMismatch,
        packedYUVMatrixEvidenceMissing,
        packedYUVFullRange,
    };

    static QMFrameSignalRec709SDRConversionInputRejection colorSpaceNotRec709(VideoColorSpace colorSpace) {
        return {Kind::colorSpaceNotRec709, colorSpace, std::nullopt};
    }
    static QMFrameSignalRec709SDRConversionInputRejection
    alternateAuthority(QMFrameSignalAlternateAuthority authority) {
        return {Kind::alternateAuthority, std::nullopt, authority};
    }
    static QMFrameSignalRec709SDRConversionInputRejection resolveFailed() {
        return {Kind::resolveFailed, std::nullopt, std::nullopt};
    }
    static QMFrameSignalRec709SDRConversionInputRejection cgColorSpaceNameMismatch() {
        return {Kind::cgColorSpaceNameMismatch, std::nullopt, std::nullopt};
    }
    static QMFrameSignalRec709SDRConversionInputRejection packedYUVMatrixEvidenceMissing() {
        return {Kind::packedYUVMatrixEvidenceMissing, std::nullopt, std::nullopt};
    }
    static QMFrameSignalRec709SDRConversionInputRejection packedYUVFullRange() {
        return {Kind::packedYUVFullRange, std::nullopt, std::nullopt};
    }

    Kind kind() const { return kind_; }
    // Present only for colorSpaceNotRec709.
    std::optional<VideoColorSpace> rejectedColorSpace() const { return colorSpace_; }
    // Present only for alternateAuthority.
    std::optional<QMFrameSignalAlternateAuthority> rejectingAuthority() const { return authority_; }

    friend bool operator==(const QMFrameSignalRec709SDRConversionInputRejection&,
                           const QMFrameSignalRec709SDRConversionInputRejection&) = default;

private:
    QMFrameSignalRec709SDRConversionInputRejection(Kind kind, std::optional<VideoColorSpace> colorSpace,
                                                   std::optional<QMFrameSignalAlternateAuthority> authority)
        : kind_(kind), colorSpace_(colorSpace), authority_(authority) {}

    Kind kind_;
    std::optional<VideoColorSpace> colorSpace_;
    std::optional<QMFrameSignalAlternateAuthority> authority_;
};
