#include "ACES/QMACESCatalogueBuild.h"
#include "ACES/QMACESRecipe.h"
#include "ACES/QMACESRecipeText.h"

#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace OCIO = OCIO_NAMESPACE;

struct QMACESColorProcessor::Implementation {
    // The input encoding to the working space. When a grade needs ACEScct from another encoding, this
    // stops at ACES2065-1 and `encodeCPU` goes on to ACEScct: an input code whose decoding overflows
    // is caught between the two, before ACEScct's logarithm turns it into a finite code.
    OCIO::ConstCPUProcessorRcPtr inputCPU;
    OCIO::ConstCPUProcessorRcPtr encodeCPU; // empty unless split as above
    OCIO::ConstCPUProcessorRcPtr cdlCPU;    // empty when grading is off
    OCIO::ConstCPUProcessorRcPtr ap0CPU;
    OCIO::ConstCPUProcessorRcPtr outputCPU;
    double amount = 1.0;
    std::string acesVersion;
    std::string inputEncoding;
    std::string outputDisplay;
    std::string outputView;
    std::string configURI;
    std::string processorCacheID;
    std::string recipeDescription;
    std::string domainDescription;
};

namespace {

constexpr const char* pinnedExecutionRefused =
    "OCIO_OPTIMIZATION_FLAGS overrides the pinned CPU recipe; remove this environment override.";

QMUnexpected<QMACESError> refusal(int code, std::string message) {
    return QMUnexpected(QMACESError::colorProcessor(code, std::move(message)));
}

// The process-wide catalogue: built once, then immutable (the result or the failure's message).
struct CatalogueState {
    std::once_flag once;
    std::shared_ptr<const QMACESCatalogue> catalogue;
    std::string failure;
};

CatalogueState& catalogueState() {
    static CatalogueState state;
    return state;
}

bool allFinite(std::span<const float> values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

void applyInPlace(const OCIO::ConstCPUProcessorRcPtr& processor, std::vector<float>& pixels, int channels) {
    const auto pixelCount = static_cast<long>(pixels.size() / static_cast<std::size_t>(channels));
    if (pixelCount == 0) {
        return;
    }
    OCIO::PackedImageDesc image(pixels.data(), pixelCount, 1, channels);
    processor->apply(image);
}

} // namespace

QMACESColorProcessor::QMACESColorProcessor(std::unique_ptr<const Implementation> implementation)
    : implementation_(std::move(implementation)) {}

QMACESColorProcessor::~QMACESColorProcessor() = default;

std::string QMACESColorProcessor::libraryVersion() {
    return OCIO::GetVersion();
}

QMExpected<std::shared_ptr<const QMACESCatalogue>, QMACESError> QMACESColorProcessor::catalogue() {
    if (QMACESRecipe::optimizationOverrideIsSet()) {
        return refusal(configurationFailed, pinnedExecutionRefused);
    }
    auto& state = catalogueState();
    std::call_once(state.once, [&state] {
        auto built = QMACESBuildCatalogue();
        if (built) {
            state.catalogue = *built;
        } else {
            state.failure = built.error();
        }
    });
    if (!state.catalogue) {
        return refusal(configurationFailed,
                       state.failure.empty() ? "The pinned OCIO catalogue is unavailable." : state.failure);
    }
    return state.catalogue;
}

QMExpected<CDLGrade, QMACESError> QMACESColorProcessor::gradeOfTenValues(std::span<const double> values) {
    if (values.size() != 10) {
        return refusal(argumentsRefused,
                       "CDL requires ten values: slope RGB, offset RGB, power RGB, saturation.");
    }
    CDLGrade grade;
    grade.style = CDLStyle::ascNoClamp;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        grade.slope[channel] = values[channel];
        grade.offset[channel] = values[3 + channel];
        grade.power[channel] = values[6 + channel];
    }
    grade.saturation = values[9];
    return grade;
}

QMExpected<std::shared_ptr<const QMACESColorProcessor>, QMACESError>
QMACESColorProcessor::make(const std::string& version, const std::string& inputEncoding,
                           const std::string& outputDisplay, const std::string& outputView,
                           const std::optional<CDLGrade>& cdl, double amount) {
    if (!std::isfinite(amount) || amount < 0.0 || amount > 1.0) {
        return refusal(
            argumentsRefused,
            "ACES version, canonical input/output names, and finite amount in [0,1] are required.");
    }
    std::optional<std::array<double, 10>> cdlValues;
    if (cdl) {
        const std::array<double, 10> values{cdl->slope[0],  cdl->slope[1],  cdl->slope[2], cdl->offset[0],
                                            cdl->offset[1], cdl->offset[2], cdl->power[0], cdl->power[1],
                                            cdl->power[2],  cdl->saturation};
        for (std::size_t index = 0; index < 10; ++index) {
            const double value = values[index];
            const bool refused = !std::isfinite(value) || (index <= 2 && value < 0.0) ||
                                 (index >= 6 && index <= 8 && !(value > 0.0)) || (index == 9 && value < 0.0);
            if (refused) {
                return refusal(argumentsRefused,
                               "CDL values must be finite; slope/saturation nonnegative and power positive.");
            }
        }
        cdlValues = values;
    }

    auto catalogueResult = catalogue();
    if (!catalogueResult) {
        return QMUnexpected(catalogueResult.error());
    }
    const auto& entries = **catalogueResult;
    const auto entry =
        std::find_if(entries.begin(), entries.end(),
                     [&](const QMACESCatalogueEntry& candidate) { return candidate.version == version; });
    if (entry == entries.end() && QMACESRecipe::ConfigURI(version) &&
        !QMACESRecipe::versionIsAvailable(version)) {
        // A pinned version this OpenColorIO cannot build: say so rather than call it unknown.
        return refusal(configurationFailed, QMACESRecipe::Config(version).error());
    }
    const QMACESOutputPair pair{outputDisplay, outputView};
    if (entry == entries.end() ||
        std::find(entry->inputs.begin(), entry->inputs.end(), inputEncoding) == entry->inputs.end() ||
        std::find(entry->outputs.begin(), entry->outputs.end(), pair) == entry->outputs.end()) {
        return refusal(
            argumentsRefused,
            "Unsupported ACES recipe. Select canonical scene input and display/view from the pinned "
            "catalogue.");
    }

    if (QMACESRecipe::optimizationOverrideIsSet()) {
        return refusal(configurationFailed, pinnedExecutionRefused);
    }
    auto config = QMACESRecipe::Config(version);
    if (!config) {
        return refusal(configurationFailed, config.error());
    }

    const bool grading = cdlValues.has_value() && amount > 0.0;
    const std::string workingSpace(grading ? QMACESRecipe::gradingSpace : QMACESRecipe::sceneReference);
    auto implementation = std::make_unique<Implementation>();
    const bool encodes = grading && inputEncoding != QMACESRecipe::gradingSpace;
    auto inputCPU = QMACESRecipe::CPU(
        *config,
        QMACESRecipe::BoundedSpace(inputEncoding, encodes ? QMACESRecipe::sceneReference : workingSpace));
    if (!inputCPU) {
        return refusal(configurationFailed, inputCPU.error());
    }
    if (encodes) {
        auto encodeCPU =
            QMACESRecipe::CPU(*config, QMACESRecipe::Space(QMACESRecipe::sceneReference, workingSpace));
        if (!encodeCPU) {
            return refusal(configurationFailed, encodeCPU.error());
        }
        implementation->encodeCPU = *encodeCPU;
    }
    auto ap0CPU =
        QMACESRecipe::CPU(*config, QMACESRecipe::BoundedSpace(workingSpace, QMACESRecipe::sceneReference));
    if (!ap0CPU) {
        return refusal(configurationFailed, ap0CPU.error());
    }
    auto outputCPU = QMACESRecipe::CPU(*config, QMACESRecipe::Output(version, outputDisplay, outputView));
    if (!outputCPU) {
        return refusal(configurationFailed, outputCPU.error());
    }
    implementation->inputCPU = *inputCPU;
    implementation->ap0CPU = *ap0CPU;
    implementation->outputCPU = *outputCPU;
    if (grading) {
        const auto& v = *cdlValues;
        auto transform = OCIO::CDLTransform::Create();
        const double sop[9] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        transform->setSOP(sop);
        transform->setSat(v[9]);
        transform->setStyle(OCIO::CDL_NO_CLAMP);
        auto cdlCPU = QMACESRecipe::CPU(*config, transform);
        if (!cdlCPU) {
            return refusal(configurationFailed, cdlCPU.error());
        }
        implementation->cdlCPU = *cdlCPU;
    }

    implementation->amount = amount;
    implementation->acesVersion = version;
    implementation->inputEncoding = inputEncoding;
    implementation->outputDisplay = outputDisplay;
    implementation->outputView = outputView;
    implementation->configURI = entry->configURI;
    const std::string cdlText = QMACESRecipeText::cdlPart(grading ? cdlValues : std::nullopt, amount);
    implementation->recipeDescription =
        QMACESRecipeText::recipeDescription(libraryVersion(), implementation->configURI, version,
                                            inputEncoding, QMACESRecipeText::scenePart(grading, cdlText),
                                            QMACESRecipeText::outputPart(version, outputDisplay, outputView));
    implementation->domainDescription = std::string(QMACESRecipeText::domainDescription());
    implementation->processorCacheID = QMACESRecipeText::fingerprint(
        implementation->recipeDescription,
        implementation->encodeCPU ? std::string(implementation->inputCPU->getCacheID()) + "+" +
                                        implementation->encodeCPU->getCacheID()
                                  : std::string(implementation->inputCPU->getCacheID()),
        grading ? implementation->cdlCPU->getCacheID() : "disabled", implementation->ap0CPU->getCacheID(),
        implementation->outputCPU->getCacheID(), amount);
    if (implementation->processorCacheID.empty()) {
        return refusal(configurationFailed, "SHA-256 is unavailable for the recipe fingerprint.");
    }
    return std::make_shared<const QMACESColorProcessor>(std::move(implementation));
}

QMExpected<std::vector<float>, QMACESError>
QMACESColorProcessor::processFloat32Data(std::span<const float> data, int channels) const {
    return processData(data, channels, true);
}

QMExpected<std::vector<float>, QMACESError>
QMACESColorProcessor::processToACES2065Float32Data(std::span<const float> data, int channels) const {
    return processData(data, channels, false);
}

QMExpected<std::vector<float>, QMACESError>
QMACESColorProcessor::processData(std::span<const float> data, int channels, bool includeOutput) const {
    if ((channels != 3 && channels != 4) || data.size() % static_cast<std::size_t>(channels) != 0) {
        return refusal(pixelsRefused, "Packed float32 RGB/RGBA data with complete pixels is required.");
    }
    if (!allFinite(data)) {
        return refusal(pixelsRefused, "Input pixels must be finite float32 values.");
    }
    std::vector<float> pixels(data.begin(), data.end());
    const auto& impl = *implementation_;
    const auto nonfinite = [] {
        return refusal(processingFailed, "The selected ACES recipe produced a nonfinite float32 result.");
    };
    try {
        // Each step is checked, since a later one can turn an overflow into a finite (black) value.
        applyInPlace(impl.inputCPU, pixels, channels);
        if (!allFinite(pixels)) {
            return nonfinite();
        }
        if (impl.encodeCPU) {
            applyInPlace(impl.encodeCPU, pixels, channels);
        }
        if (impl.cdlCPU) {
            std::vector<float> ungraded;
            if (impl.amount < 1.0) {
                ungraded = pixels;
            }
            applyInPlace(impl.cdlCPU, pixels, channels);
            if (impl.amount < 1.0) {
                for (std::size_t index = 0; index < pixels.size(); ++index) {
                    if (channels == 4 && index % 4 == 3) {
                        continue;
                    }
                    const double pre = ungraded[index];
                    const double post = pixels[index];
                    pixels[index] = static_cast<float>(std::fma(post - pre, impl.amount, pre));
                }
            }
            if (!allFinite(pixels)) {
                return nonfinite();
            }
        }
        applyInPlace(impl.ap0CPU, pixels, channels);
        if (!allFinite(pixels)) {
            return nonfinite();
        }
        if (includeOutput) {
            applyInPlace(impl.outputCPU, pixels, channels);
        }
    } catch (const std::exception& error) {
        return refusal(processingFailed, error.what());
    }
    if (channels == 4) {
        for (std::size_t index = 3; index < pixels.size(); index += 4) {
            pixels[index] = data[index];
        }
    }
    if (!allFinite(pixels)) {
        return nonfinite();
    }
    return pixels;
}

const std::string& QMACESColorProcessor::acesVersion() const {
    return implementation_->acesVersion;
}
const std::string& QMACESColorProcessor::inputEncoding() const {
    return implementation_->inputEncoding;
}
const std::string& QMACESColorProcessor::outputDisplay() const {
    return implementation_->outputDisplay;
}
const std::string& QMACESColorProcessor::outputView() const {
    return implementation_->outputView;
}
const std::string& QMACESColorProcessor::configURI() const {
    return implementation_->configURI;
}
const std::string& QMACESColorProcessor::processorCacheID() const {
    return implementation_->processorCacheID;
}
const std::string& QMACESColorProcessor::recipeDescription() const {
    return implementation_->recipeDescription;
}
const std::string& QMACESColorProcessor::domainDescription() const {
    return implementation_->domainDescription;
}
double QMACESColorProcessor::amount() const {
    return implementation_->amount;
}
bool QMACESColorProcessor::isGrading() const {
    return static_cast<bool>(implementation_->cdlCPU);
}
