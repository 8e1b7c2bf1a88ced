#pragma once
// Reading of the table data files at build time: a ".strings" table file and the list of table
// sources. Pure functions over the files' text; any thread.
//
// A table file holds one entry per line:
//     "key" = "text";        // an optional comment
// Blank lines and lines starting with "//" are ignored. Keys are made of letters, digits, "_", "."
// and "-". In a quoted string \" \\ \n \t and \u{XXXX} (a code point in hex) are escapes; any
// other backslash is an error. The file is UTF-8 (a leading byte-order mark is skipped).
//
// The source list names, in merge order, each table source and the parts it is assembled from:
//     source Main
//     source LocalizationSupplement
//         part base
//         part sidebarAccessibility
//     standalone QMLegalLocalization
// "#" starts a comment line.

#include <QMBase/QMExpected.h>
#include <string>
#include <string_view>
#include <vector>

struct QMLocalizationFileError {
    int line = 0;
    std::string message;

    friend bool operator==(const QMLocalizationFileError&, const QMLocalizationFileError&) = default;
};

struct QMLocalizationStringsEntry {
    std::string key;
    std::string text;
    int line = 0;

    friend bool operator==(const QMLocalizationStringsEntry&, const QMLocalizationStringsEntry&) = default;
};

// The entries in file order; a key written twice stays twice (the table checks report it).
QMExpected<std::vector<QMLocalizationStringsEntry>, QMLocalizationFileError>
QMLocalizationParseStrings(std::string_view content);

struct QMLocalizationManifestSource {
    std::string name;
    // False for a standalone source: compiled in and looked up on its own, never merged.
    bool merged = true;
    // Part folders in merge order; empty when the source's files lie in its own folder.
    std::vector<std::string> parts;

    friend bool operator==(const QMLocalizationManifestSource&,
                           const QMLocalizationManifestSource&) = default;
};

QMExpected<std::vector<QMLocalizationManifestSource>, QMLocalizationFileError>
QMLocalizationParseManifest(std::string_view content);
