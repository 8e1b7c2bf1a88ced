#pragma once
// An asset writer input that keeps what the movie writer sets on it, for the tests of the parts
// that configure inputs before the platform's file writer exists in these tests.

#include <QMMovieWriter/Writer/QMAssetWriter.h>
#include <optional>
#include <string>
#include <vector>

class QMRecordingAssetWriterInput final : public QMAssetWriterInput {
public:
    void setMediaDataLocation(QMAssetWriterMediaDataLocation location) override {
        mediaDataLocation = location;
    }
    void setLanguageCode(std::string code) override { languageCode = std::move(code); }
    void setExtendedLanguageTag(std::string tag) override { extendedLanguageTag = std::move(tag); }
    void setMetadata(std::vector<QMQuickTimeMetadataItem> items) override { metadata = std::move(items); }

    std::optional<QMAssetWriterMediaDataLocation> mediaDataLocation;
    std::optional<std::string> languageCode;
    std::optional<std::string> extendedLanguageTag;
    std::vector<QMQuickTimeMetadataItem> metadata;
};
