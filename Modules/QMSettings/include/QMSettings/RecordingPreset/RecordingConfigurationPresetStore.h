#pragma once
// The recording presets on disk: one JSON file per preset, named "<UUID>.qmrecordpreset" (the
// identifier in upper-case canonical text), all in one private folder (a real directory, mode
// 0700). Saving replaces a preset atomically (or, for saveNew, only publishes when no file of that
// identifier exists); loading, listing and deleting read and remove such files.
//
// Every operation resists a hostile or damaged folder: it opens the folder anew without following
// a symbolic link, checks that the descriptor is the directory it inspected, and then works only
// relative to that descriptor. Symbolic links, hard-linked files, special files, oversized files
// and files that change while read are refused; a save writes a private temporary file
// (".<UUID>.tmp", 0600), flushes it, renames it into place and flushes the folder, so a preset file
// is either absent or complete. A temporary file left by a crash is never listed or loaded.
//
// Ownership: a plain value holding only the folder's path; no cache, no descriptor kept between
// calls. Threads: any thread; every call blocks for its file-system work (the view model calls it
// on the main thread). Concurrent users of one folder rely on the file system: unique temporary
// names, exclusive creation and one rename per publication.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class RecordingConfigurationPresetStore {
public:
    using Document = RecordingConfigurationPresetDocument;
    using Error = RecordingConfigurationPresetStoreError;
    template <class T> using Result = QMExpected<T, Error>;

    // The largest preset file (the document codec's limit).
    static constexpr std::int64_t maximumFileBytes = 1'048'576;
    // The folder the view model keeps beside its configuration folder.
    static constexpr std::string_view directoryName = "Recording Presets";

    // Keeps the path; touches nothing on disk.
    explicit RecordingConfigurationPresetStore(std::filesystem::path directoryURL)
        : directoryURL_(std::move(directoryURL)) {}

    const std::filesystem::path& directoryURL() const { return directoryURL_; }

    // Writes the document under its identifier, replacing an existing preset file of that
    // identifier; creates the folder when missing. Answers the file's path.
    Result<std::filesystem::path> save(const Document& document) const;
    // The same, but refused ("publish atomic preset") when a preset file of that identifier exists;
    // the existing file stays as it was.
    Result<std::filesystem::path> saveNew(const Document& document) const;
    // The preset of that identifier; presetNotFound when the folder or the file is absent.
    Result<Document> load(const QMUUID& id) const;
    // Every preset that loads, by name (natural order, case ignored; equal names newest first). An
    // absent folder gives an empty list and is not created. Fails only when the folder's checks or
    // its listing fail; a bad file is left out.
    Result<std::vector<Document>> list() const;
    // Removes the preset file of that identifier and flushes the folder. (`delete` is a keyword.)
    Result<void> delete_(const QMUUID& id) const;

    // "<UPPER-CASE UUID>.qmrecordpreset".
    static std::string fileName(const QMUUID& id);

private:
    Result<std::filesystem::path> save(const Document& document, bool replaceExisting) const;

    std::filesystem::path directoryURL_;
};
