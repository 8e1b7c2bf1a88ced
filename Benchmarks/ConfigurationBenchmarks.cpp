// Encode and decode of a large configuration document: 64 sources and 16 destinations, built from
// the version-9 test fixture by repeating its sources and destinations.
#include "Configuration/ConfigurationJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Configuration/QMConfiguration.h>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string largeDocumentText() {
    std::ifstream file(QM_CONFIGURATION_FIXTURE);
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = qm_settings_json::parse(text.str());
    if (!parsed) {
        return {};
    }
    QMJSON document = parsed.value();
    const QMJSON sources = document["sources"];
    const QMJSON destinations = document["destinations"];
    document["sources"] = QMJSON::array();
    document["destinations"] = QMJSON::array();
    for (std::size_t i = 0; i < 64 && !sources.empty(); ++i) {
        document["sources"].push_back(sources[i % sources.size()]);
    }
    for (std::size_t i = 0; i < 16 && !destinations.empty(); ++i) {
        document["destinations"].push_back(destinations[i % destinations.size()]);
    }
    return qm_settings_json::dumpIndented(document).value();
}

void BM_DecodeLargeConfiguration(benchmark::State& state) {
    const std::string text = largeDocumentText();
    for (auto _ : state) {
        auto json = qm_settings_json::parse(text);
        auto configuration = fromJSON<QMConfiguration>(json.value());
        if (!configuration) {
            state.SkipWithError("the document did not decode");
            return;
        }
        benchmark::DoNotOptimize(configuration);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DecodeLargeConfiguration)->Unit(benchmark::kMicrosecond);

void BM_EncodeLargeConfiguration(benchmark::State& state) {
    const auto configuration =
        fromJSON<QMConfiguration>(qm_settings_json::parse(largeDocumentText()).value());
    if (!configuration) {
        state.SkipWithError("the document did not decode");
        return;
    }
    for (auto _ : state) {
        auto json = toJSON(configuration.value());
        benchmark::DoNotOptimize(qm_settings_json::dumpIndented(json.value()));
    }
}
BENCHMARK(BM_EncodeLargeConfiguration)->Unit(benchmark::kMicrosecond);

} // namespace
