#include "ACES/QMACESCatalogueBuild.h"

#include "ACES/QMACESRecipe.h"

#include <exception>

namespace {

namespace OCIO = OCIO_NAMESPACE;

QMExpected<std::vector<QMACESOutputPair>, std::string> discoverOutputs(const OCIO::ConstConfigRcPtr& config,
                                                                       std::string_view version) {
    std::vector<QMACESOutputPair> outputs;
    auto validate = [&](const QMACESOutputPair& pair) -> QMExpected<void, std::string> {
        auto cpu = QMACESRecipe::CPU(config, QMACESRecipe::Output(version, pair.display, pair.view));
        if (!cpu) {
            return QMUnexpected(cpu.error());
        }
        outputs.push_back(pair);
        return {};
    };
    if (version == "1.0") {
        auto validated = validate(
            {std::string(QMACESRecipe::version10DisplayName), std::string(QMACESRecipe::version10ViewName)});
        if (!validated) {
            return QMUnexpected(validated.error());
        }
        return outputs;
    }
    // Inactive displays count too: the catalogue lists what the pinned configuration holds.
    const int displayCount = config->getNumDisplaysAll();
    for (int displayIndex = 0; displayIndex < displayCount; ++displayIndex) {
        const std::string display = config->getDisplayAll(displayIndex);
        for (auto type : {OCIO::VIEW_SHARED, OCIO::VIEW_DISPLAY_DEFINED}) {
            const int viewCount = config->getNumViews(type, display.c_str());
            for (int viewIndex = 0; viewIndex < viewCount; ++viewIndex) {
                const std::string view = config->getView(type, display.c_str(), viewIndex);
                if (view.rfind("ACES ", 0) != 0) {
                    continue;
                }
                auto validated = validate({display, view});
                if (!validated) {
                    return QMUnexpected(validated.error());
                }
            }
        }
    }
    return outputs;
}

} // namespace

QMExpected<std::shared_ptr<const QMACESCatalogue>, std::string> QMACESBuildCatalogue() {
    auto catalogue = std::make_shared<QMACESCatalogue>();
    try {
        for (const auto& pinned : QMACESRecipe::pinnedVersions()) {
            // A version this OpenColorIO cannot build stays out of the catalogue; its recipes are
            // refused by name when asked for.
            if (!QMACESRecipe::versionIsAvailable(pinned.version)) {
                continue;
            }
            auto config = QMACESRecipe::Config(pinned.version);
            if (!config) {
                return QMUnexpected(config.error());
            }
            QMACESCatalogueEntry entry;
            entry.version = std::string(pinned.version);
            entry.configURI = std::string(pinned.configURI);
            for (const auto& input : QMACESRecipe::pinnedInputs()) {
                const std::string name(input.name);
                auto space = (*config)->getColorSpace(name.c_str());
                if (!space || space->getReferenceSpaceType() != OCIO::REFERENCE_SPACE_SCENE) {
                    return QMUnexpected(
                        std::string("A pinned scene input is unavailable in the builtin config."));
                }
                auto cpu =
                    QMACESRecipe::CPU(*config, QMACESRecipe::Space(name, QMACESRecipe::sceneReference));
                if (!cpu) {
                    return QMUnexpected(cpu.error());
                }
                entry.inputs.push_back(name);
                entry.inputLabels.emplace(name, std::string(input.label));
            }
            auto outputs = discoverOutputs(*config, pinned.version);
            if (!outputs) {
                return QMUnexpected(outputs.error());
            }
            if (outputs->empty()) {
                return QMUnexpected(std::string("No validated ACES Output Transform is available."));
            }
            entry.outputs = std::move(*outputs);
            catalogue->push_back(std::move(entry));
        }
    } catch (const std::exception& error) {
        return QMUnexpected(std::string(error.what()));
    }
    return std::shared_ptr<const QMACESCatalogue>(std::move(catalogue));
}
