#pragma once
// What an asset writer input keeps: its kind and settings, the track attributes set on it, and
// its link to the writer it was added to. Private to the asset writer.

#include <QMCodec/AssetWriter/QMAssetWriterInput.h>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

class QMAssetWriterInputLink {
public:
    virtual ~QMAssetWriterInputLink() = default;
    virtual bool isReady(std::size_t index) const = 0;
    virtual bool append(std::size_t index, const QMSampleBuffer& samples) = 0;
    virtual void inputFinished(std::size_t index) = 0;
};

class QMAssetWriterInput::State {
public:
    Kind kind = Kind::passThrough;
    QMCompressionSettings compression;
    QMFormatDescriptionRef format;
    QMMediaTime frameDuration;
    QMAssetWriterAudioSettings audio;

    QMAssetWriterMediaDataLocation location = QMAssetWriterMediaDataLocation::interleavedWithMainMediaData;
    std::string language;
    std::string extendedLanguage;
    std::vector<QMMovieMetadataItem> metadata;
    std::string name;

    // Set once by addInput(), before the writer starts.
    std::weak_ptr<QMAssetWriterInputLink> writer;
    std::size_t index = 0;
    bool added = false;
    std::atomic<bool> finished{false};

    // Calls the readiness handler with the readiness now, when it differs from the last one told.
    // Readiness is read and told under one lock, so the last value told is never a stale one; the
    // lock is recursive because the handler may append, which tells again.
    template <typename Readiness> void tellReadiness(const Readiness& readiness) {
        std::lock_guard guard(notifyLock);
        const bool ready = readiness();
        if (ready == lastToldReady) {
            return;
        }
        lastToldReady = ready;
        if (readinessHandler) {
            readinessHandler(ready);
        }
    }

    std::recursive_mutex notifyLock;
    std::function<void(bool)> readinessHandler;
    bool lastToldReady = false;
};
