#pragma once
// The arithmetic of the spot meter: the user points at a place in a viewer tile and reads the
// colour there as R'G'B', as IRE and, for HDR frames, as display luminance. Maps a tile point
// through the tile's display transform and aspect fit to a source pixel, chooses whether the
// reading shows the input signal or the displayed look, decides whether the look can be measured,
// computes IRE, applies the preview's CDL to a sample, and reads HDR pixels straight from a frame.
//
// Pure functions and plain values; nothing throws, invalid input gives an absent result.
// sampleHDR only reads the buffer it is given, one pixel group. Any thread.

#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <QMColorProcessing/Preview/PreviewParams.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <cstdint>
#include <optional>
#include <variant>

class MonitorSpotMeterPolicy {
public:
    using RGB = PreviewColorPipeline::RGB;
    using Matrix = QMCoreVideoFrameSignalContract::Matrix;

    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Size {
        double width = 0;
        double height = 0;
    };
    struct PixelIndex {
        std::int64_t x = 0;
        std::int64_t y = 0;
        friend constexpr bool operator==(const PixelIndex&, const PixelIndex&) = default;
    };

    // How the tile draws the frame about its centre; a negative scale mirrors.
    struct DisplayTransform {
        double rotationDegrees = 0;
        double scaleX = 1;
        double scaleY = 1;
        static constexpr DisplayTransform identity() { return {}; }
        constexpr bool isIdentity() const { return rotationDegrees == 0 && scaleX == 1 && scaleY == 1; }
        friend constexpr bool operator==(const DisplayTransform&, const DisplayTransform&) = default;
    };

    // Whether a reading shows the source signal before the look, or the picture as displayed.
    enum class Domain { inputSignal, displayedLook };

    // A reading: R'G'B' signal values on the 0...1 scale, IRE, the pixel read and the frame size.
    struct Measured {
        RGB rgb;
        float ire = 0;
        std::int64_t pixelX = 0;
        std::int64_t pixelY = 0;
        std::int64_t width = 0;
        std::int64_t height = 0;
        friend constexpr bool operator==(const Measured&, const Measured&) = default;
    };
    // The frame's format or colour contract cannot be read.
    struct UnsupportedSignal {
        friend constexpr bool operator==(const UnsupportedSignal&, const UnsupportedSignal&) = default;
    };
    // No frame is available.
    struct NoFrame {
        friend constexpr bool operator==(const NoFrame&, const NoFrame&) = default;
    };
    // The displayed look cannot be reproduced by the meter.
    struct LookUnavailable {
        friend constexpr bool operator==(const LookUnavailable&, const LookUnavailable&) = default;
    };
    using Status = std::variant<Measured, UnsupportedSignal, NoFrame, LookUnavailable>;

    // PQ luminance is absolute; HLG luminance is relative to a nominal 1000 cd/m² display.
    enum class HDRBasis { pqAbsolute, hlgNominal1000 };
    struct HDRMetrics {
        HDRBasis basis = HDRBasis::pqAbsolute;
        // Absent when the pixel lies outside the measurable range.
        std::optional<float> luminanceNits;
        friend bool operator==(const HDRMetrics&, const HDRMetrics&) = default;
    };

    struct Sample {
        Domain domain = Domain::inputSignal;
        Status status = UnsupportedSignal{};
        std::optional<HDRMetrics> hdrMetrics;
        friend bool operator==(const Sample&, const Sample&) = default;
    };

    MonitorSpotMeterPolicy() = delete;

    // inputSignal when false colour ignores the look, displayedLook otherwise.
    static Domain domain(bool falseColorIgnoreLook);

    // The meter re-creates only the CDL of a look: false with a LUT strength above 0 (NaN counts
    // as above), with a composite active, or with advanced colour on.
    static bool lookCanBeMeasured(double lutStrength, bool compositeActive, bool advancedColorEnabled);

    // The source pixel under a tile point: undoes the display transform about the tile centre, fits
    // the frame's aspect into the tile (centred), and gives none for a point off the picture or
    // unusable input (tile sides not above 1, an empty buffer, non-finite values, a zero scale).
    static std::optional<PixelIndex>
    pixelIndex(Point tilePoint, Size tileSize, std::int64_t bufferWidth, std::int64_t bufferHeight,
               DisplayTransform displayTransform = DisplayTransform::identity());

    // 100 × the matrix's luma of the R'G'B' signal.
    static float lumaIRE(RGB rgb, Matrix matrix);

    // The preview's CDL applied to a sample; unchanged when the record's CDL is off (below 0.5 or
    // not a number).
    static RGB applyCDL(RGB rgb, const PreviewCDLParams& params);

    // Display luminance of an HDR signal triple for a preserved exact PQ/HLG contract: none for
    // another contract or a non-finite value; no luminance for a value outside 0...1.
    static std::optional<HDRMetrics> hdrMetrics(RGB signal, const QMCoreVideoFrameSignalContract& contract);

    // One pixel read straight from a 'v210', 'x420' or 'xf20' frame carrying the given exact PQ/HLG
    // contract (which the buffer must itself resolve to). displayedLook gives lookUnavailable at
    // once. None for any other frame, a pixel outside it, or a reading without HDR metrics.
    static std::optional<Sample> sampleHDR(const QMPixelBuffer& buffer, std::int64_t x, std::int64_t y,
                                           const QMCoreVideoFrameSignalContract& contract, Domain domain);
};
