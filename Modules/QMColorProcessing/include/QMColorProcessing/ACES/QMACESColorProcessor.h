#pragma once
// Runs one pinned ACES recipe on the CPU through OpenColorIO: scene input encoding, an optional ASC
// CDL grade in ACEScct (no clamp) blended by an amount, scene-linear ACES2065-1, then the selected
// ACES output transform. Pixels are packed 32-bit floats, 3 (RGB) or 4 (RGBA, unassociated alpha)
// channels per pixel. Nothing is clipped between the steps but where float32 would overflow: ACEScct
// codes are held to those of linear ±65504 before they are decoded, and ACES2065-1 values to ±65504
// before the output transform. A colour whose decoding overflows all the same is refused (code 4),
// never passed on to come out black.
//
// Ownership and threads: processors are made only by `make` and handed out as shared, immutable
// objects; any number of threads may process through one processor at once (each call works on
// its own copy). The catalogue is built once per process on first use and shared read-only.

#include <QMBase/QMExpected.h>
#include <QMColorProcessing/ACES/QMACESCatalogue.h>
#include <QMColorProcessing/ACES/QMACESError.h>
#include <QMColorProcessing/CDL/CDLGrade.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QMACESColorProcessor {
public:
    // Error codes of the "ACESColorProcessor" domain.
    enum Code : int {
        argumentsRefused = 1,
        configurationFailed = 2,
        pixelsRefused = 3,
        processingFailed = 4
    };

    struct Implementation;

    // OpenColorIO's version string, as the library reports it.
    static std::string libraryVersion();

    // The process-wide catalogue; the first request that passes the pinned execution check builds
    // it, and its result (or failure) stays for the life of the process.
    static QMExpected<std::shared_ptr<const QMACESCatalogue>, QMACESError> catalogue();

    // A processor for (version, input encoding, output display, output view, CDL, amount). The grade
    // runs in ACEScct without clamping whatever its style; `amount` in [0, 1] blends the graded over
    // the ungraded ACEScct values.
    static QMExpected<std::shared_ptr<const QMACESColorProcessor>, QMACESError>
    make(const std::string& version, const std::string& inputEncoding, const std::string& outputDisplay,
         const std::string& outputView, const std::optional<CDLGrade>& cdl, double amount);

    // The grade of a CDL written as ten values (slope RGB, offset RGB, power RGB, saturation), the
    // form recipes are described in; refused (code 1) unless there are exactly ten. The values are
    // checked by `make`.
    static QMExpected<CDLGrade, QMACESError> gradeOfTenValues(std::span<const double> values);

    // The whole recipe, output transform included.
    QMExpected<std::vector<float>, QMACESError> processFloat32Data(std::span<const float> data,
                                                                   int channels) const;
    // The scene part only; the result is scene-linear ACES2065-1.
    QMExpected<std::vector<float>, QMACESError> processToACES2065Float32Data(std::span<const float> data,
                                                                             int channels) const;
    // The common body of both.
    QMExpected<std::vector<float>, QMACESError> processData(std::span<const float> data, int channels,
                                                            bool includeOutput) const;

    const std::string& acesVersion() const;
    const std::string& inputEncoding() const;
    const std::string& outputDisplay() const;
    const std::string& outputView() const;
    const std::string& configURI() const;
    // Lower-case hexadecimal SHA-256 of the recipe and the exact OpenColorIO processors behind it.
    const std::string& processorCacheID() const;
    const std::string& recipeDescription() const;
    const std::string& domainDescription() const;
    double amount() const;
    // Whether a CDL processor runs (a CDL was given and the amount is above 0).
    bool isGrading() const;

    // Made only by `make`: the implementation type is private to this module.
    explicit QMACESColorProcessor(std::unique_ptr<const Implementation> implementation);
    ~QMACESColorProcessor();
    QMACESColorProcessor(const QMACESColorProcessor&) = delete;
    QMACESColorProcessor& operator=(const QMACESColorProcessor&) = delete;

private:
    std::unique_ptr<const Implementation> implementation_;
};
