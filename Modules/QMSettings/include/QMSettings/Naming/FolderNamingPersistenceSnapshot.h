#pragma once
// The folder-naming token sequences per slate mode, handed to the configuration persistence lane
// whenever the operator changes them. A plain value: copy it freely; any thread.

#include <QMSettings/Naming/NamingToken.h>
#include <QMSettings/Slate/SlateMode.h>
#include <unordered_map>
#include <utility>
#include <vector>

struct FolderNamingPersistenceSnapshot {
    using Formats = std::unordered_map<SlateMode, std::vector<NamingToken>>;

    FolderNamingPersistenceSnapshot() = default;
    // Takes the dictionary unchanged.
    explicit FolderNamingPersistenceSnapshot(Formats formats_) : formats(std::move(formats_)) {}

    Formats formats;

    friend bool operator==(const FolderNamingPersistenceSnapshot&,
                           const FolderNamingPersistenceSnapshot&) = default;
};
