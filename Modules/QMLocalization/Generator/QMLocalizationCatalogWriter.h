#pragma once
// Writes the C++ source of a compiled table catalogue (see Sources/QMLocalizationCatalog.h) from
// the parsed table files. Pure; any thread.

#include "QMLocalizationStringsFile.h"

#include <QMLocalization/QMLocalizationLanguage.h>
#include <string>
#include <string_view>
#include <vector>

struct QMLocalizationLoadedTable {
    QMLocalizationLanguage language;
    std::string origin;
    std::vector<QMLocalizationStringsEntry> entries;
};

struct QMLocalizationLoadedPart {
    std::string name;
    // In language order.
    std::vector<QMLocalizationLoadedTable> tables;
};

struct QMLocalizationLoadedSource {
    std::string name;
    bool merged = true;
    std::vector<QMLocalizationLoadedPart> parts;
};

// A translation unit that defines `const QMLocalizationCatalog& <functionName>()`.
std::string QMLocalizationWriteCatalog(const std::vector<QMLocalizationLoadedSource>& sources,
                                       std::string_view functionName);
