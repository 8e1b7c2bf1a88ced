#pragma once
// The pinned ACES catalogue: one entry per ACES version this build can run, each with its
// configuration URI, its scene inputs (with labels) and the display/view outputs that were
// validated by building their processors.
// Immutable values; the process-wide catalogue is built once and shared between threads.

#include <map>
#include <string>
#include <vector>

struct QMACESOutputPair {
    std::string display;
    std::string view;

    friend bool operator==(const QMACESOutputPair&, const QMACESOutputPair&) = default;
};

struct QMACESCatalogueEntry {
    std::string version;
    std::string configURI;
    std::vector<std::string> inputs;
    std::map<std::string, std::string> inputLabels;
    std::vector<QMACESOutputPair> outputs; // in discovery order

    friend bool operator==(const QMACESCatalogueEntry&, const QMACESCatalogueEntry&) = default;
};

using QMACESCatalogue = std::vector<QMACESCatalogueEntry>;
