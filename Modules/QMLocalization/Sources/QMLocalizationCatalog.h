#pragma once
// The compiled form of the table data files: what the build-time generator writes and the table
// assembly reads. Everything lives in constant static storage for the whole process; any thread
// may read it.
//
// All keys and texts sit in one blob (equal strings stored once); an entry names its key and text
// by offset and length. Entries keep the files' order, duplicates included, so the table checks
// can see them.

#include <QMLocalization/QMLocalizationLanguage.h>
#include <cstdint>
#include <span>
#include <string_view>

struct QMLocalizationCatalogEntry {
    std::uint32_t keyOffset;
    std::uint32_t keyLength;
    std::uint32_t textOffset;
    std::uint32_t textLength;
};

// One table file: a part's texts in one language.
struct QMLocalizationCatalogTable {
    QMLocalizationLanguage language;
    // The file it came from, relative to the resource folder ("Main/en.strings").
    std::string_view origin;
    std::span<const QMLocalizationCatalogEntry> entries;
};

// A part of a source, merged in catalogue order; a source without parts has one unnamed part.
struct QMLocalizationCatalogPart {
    std::string_view name;
    std::span<const QMLocalizationCatalogTable> tables;
};

struct QMLocalizationCatalogSource {
    std::string_view name;
    // False for a standalone source, which is never merged into the assembled table.
    bool merged;
    std::span<const QMLocalizationCatalogPart> parts;
};

struct QMLocalizationCatalog {
    std::string_view blob;
    // In merge order.
    std::span<const QMLocalizationCatalogSource> sources;

    std::string_view key(const QMLocalizationCatalogEntry& entry) const {
        return blob.substr(entry.keyOffset, entry.keyLength);
    }
    std::string_view text(const QMLocalizationCatalogEntry& entry) const {
        return blob.substr(entry.textOffset, entry.textLength);
    }
    // The source of that name, or null.
    const QMLocalizationCatalogSource* source(std::string_view name) const {
        for (const auto& candidate : sources) {
            if (candidate.name == name) {
                return &candidate;
            }
        }
        return nullptr;
    }
};

// The tables of Modules/QMLocalization/Resources, compiled into the program.
const QMLocalizationCatalog& QMLocalizationBuiltInCatalog();
