#pragma once
// The live preview's `.cube` LUTs as 3D textures, one per file and GPU: tiles that show the same
// look on the same GPU share one texture and one load, and a file is read and parsed again only
// when it changed on disk (its identity: device, inode, size, links, owner, modification and
// change times) or left the cache. At most 16 textures stay (least recently used out first), plus
// one 2-point identity texture per GPU.
//
// Every request examines the file again (no symbolic link followed), so a replaced file is noticed
// at the next request; a cache hit is decided inside the coalesced load. Concurrent requests for
// one file and GPU share one load. No error leaves the cache: every failure gives no texture to
// every caller waiting on that load, and leaves nothing behind, so the next request tries again.
//
// Threads: any thread, concurrently. The cache lock guards only the bookkeeping (entries, load
// coordinator, identity textures); file reads, parsing and texture creation run without it, so
// loads of different files or GPUs run in parallel. A waiter blocks until its load completes.
// Ownership: `shared()` lives for the process. Textures are shared: callers may keep one after it
// has left the cache.

#include <QMColorProcessing/LUT/LUT3D.h>
#include <QMColorProcessing/Preview/PreviewLUTFileIdentity.h>
#include <QMColorProcessing/Preview/PreviewLUTLoadCoalescer.h>
#include <QMColorProcessing/Preview/PreviewLUTLoadCoordinator.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

struct PreviewLUTCacheKey {
    std::filesystem::path url;
    std::uint64_t deviceRegistryID = 0;
    friend bool operator==(const PreviewLUTCacheKey&, const PreviewLUTCacheKey&) = default;
};

template <> struct std::hash<PreviewLUTCacheKey> {
    std::size_t operator()(const PreviewLUTCacheKey& key) const noexcept {
        const std::size_t url = std::filesystem::hash_value(key.url);
        return url ^ (std::hash<std::uint64_t>{}(key.deviceRegistryID) + 0x9e3779b97f4a7c15ULL + (url << 6) +
                      (url >> 2));
    }
};

class PreviewLUTCache {
public:
    using Texture = std::shared_ptr<const QMGPUTexture>;
    // Makes the texture of a parsed LUT on a device; a null texture when it cannot.
    using TextureMaker = std::function<Texture(const LUT3D&, const QMGPUDevice&)>;
    // Told of every file read, just before it starts (a load that reuses the cached texture reads
    // nothing).
    using ReadObserver = std::function<void(const std::filesystem::path&)>;

    struct Options {
        TextureMaker makeTexture = &PreviewLUTCache::makeTexture;
        ReadObserver willRead;
    };

    struct Metadata {
        std::int64_t size = 0;
        std::optional<std::string> title;
        friend bool operator==(const Metadata&, const Metadata&) = default;
    };

    static constexpr std::size_t maxEntries = 16;

    static PreviewLUTCache& shared();

    PreviewLUTCache() : PreviewLUTCache(Options{}) {}
    explicit PreviewLUTCache(Options options);
    PreviewLUTCache(const PreviewLUTCache&) = delete;
    PreviewLUTCache& operator=(const PreviewLUTCache&) = delete;

    // The texture of the file on the device, or null when the file cannot be used.
    Texture texture(const std::filesystem::path& url, const QMGPUDevice& device);
    // The device's identity texture (the 2-point identity LUT), made once per device; null when it
    // cannot be made.
    Texture identityTexture(const QMGPUDevice& device);
    // Size and title of the most recently used cached LUT of the file (any GPU), or none.
    std::optional<Metadata> metadata(const std::filesystem::path& url) const;
    // Empties the entries and identity textures (loads under way are left to finish).
    void clear();
    std::size_t entryCount() const;

    // The file's identity without following a symbolic link; none for a missing file, a symbolic
    // link, anything but a regular file, more than one hard link or more than the LUT size limit.
    static std::optional<PreviewLUTFileIdentity> fileIdentity(const std::filesystem::path& url);
    // A size³ RGBA 32-bit float 3D texture with linear filtering, holding the lattice; null when the
    // LUT has no valid upload layout or the device refuses.
    static Texture makeTexture(const LUT3D& lut, const QMGPUDevice& device);

private:
    struct Entry {
        PreviewLUTFileIdentity identity;
        LUT3D lut;
        Texture texture;
        // The order of use (only the order matters: a counter never steps back or ties).
        std::uint64_t lastUsed = 0;
    };

    Texture loadTexture(const PreviewLUTCacheKey& key, const QMGPUDevice& device);
    void finishLocked(const PreviewLUTLoadTicket& ticket);
    std::optional<PreviewLUTFileIdentity> cachedIdentityLocked(const PreviewLUTCacheKey& key) const;
    void evictLeastRecentlyUsedLocked();

    const Options options_;
    mutable std::mutex lock_;
    std::unordered_map<PreviewLUTCacheKey, Entry> entries_;
    PreviewLUTLoadCoordinator loadCoordinator_;
    std::unordered_map<std::uint64_t, Texture> identityTextureCache_;
    std::uint64_t useCounter_ = 0;
    PreviewLUTLoadCoalescer<PreviewLUTCacheKey, Texture> loadCoalescer_;
};
