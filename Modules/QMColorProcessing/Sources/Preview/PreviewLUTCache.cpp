#include "LUT/LUTTextEncoding.h"

#include <QMBase/QMNoDestructor.h>
#include <QMColorProcessing/Preview/PreviewLUTCache.h>
#include <string_view>

namespace {

const QMBoundedFileIOReadOptions singleLinkAnyOwner{true, std::nullopt};

} // namespace

PreviewLUTCache& PreviewLUTCache::shared() {
    static QMNoDestructor<PreviewLUTCache> cache;
    return *cache;
}

PreviewLUTCache::PreviewLUTCache(Options options) : options_(std::move(options)) {}

std::optional<PreviewLUTFileIdentity> PreviewLUTCache::fileIdentity(const std::filesystem::path& url) {
    const auto identity = QMBoundedFileIO::identityNoFollow(url, LUT3D::maximumFileBytes, singleLinkAnyOwner);
    if (!identity) {
        return std::nullopt;
    }
    return identity.value();
}

PreviewLUTCache::Texture PreviewLUTCache::makeTexture(const LUT3D& lut, const QMGPUDevice& device) {
    const auto upload = lut.textureUpload();
    if (!upload) {
        return nullptr;
    }
    const auto side = static_cast<std::uint32_t>(upload->size);
    auto texture = QMGPUTexture::make3D(device, QMGPUTextureFormat::rgba32f, side, side, side);
    if (!texture) {
        return nullptr;
    }
    const auto bytes = std::as_bytes(upload->data);
    if (!texture->upload(bytes, static_cast<std::size_t>(upload->layout.bytesPerRow),
                         static_cast<std::size_t>(upload->layout.bytesPerImage))) {
        return nullptr;
    }
    return std::make_shared<const QMGPUTexture>(std::move(texture).value());
}

PreviewLUTCache::Texture PreviewLUTCache::texture(const std::filesystem::path& url,
                                                  const QMGPUDevice& device) {
    const PreviewLUTCacheKey key{url, device.registryID()};
    // No shortcut around the load: every request examines the file again, and a hit is decided
    // inside the load.
    return loadCoalescer_.load(key, [&] { return loadTexture(key, device); });
}

void PreviewLUTCache::finishLocked(const PreviewLUTLoadTicket& ticket) {
    loadCoordinator_.finish(ticket);
}

std::optional<PreviewLUTFileIdentity>
PreviewLUTCache::cachedIdentityLocked(const PreviewLUTCacheKey& key) const {
    const auto entry = entries_.find(key);
    return entry == entries_.end() ? std::nullopt : std::optional(entry->second.identity);
}

void PreviewLUTCache::evictLeastRecentlyUsedLocked() {
    auto oldest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (oldest == entries_.end() || entry->second.lastUsed < oldest->second.lastUsed) {
            oldest = entry;
        }
    }
    if (oldest != entries_.end()) {
        entries_.erase(oldest);
    }
}

PreviewLUTCache::Texture PreviewLUTCache::loadTexture(const PreviewLUTCacheKey& key,
                                                      const QMGPUDevice& device) {
    PreviewLUTLoadTicket ticket;
    {
        const std::lock_guard guard(lock_);
        ticket = loadCoordinator_.begin(key.url);
    }
    const auto fail = [&]() -> Texture {
        const std::lock_guard guard(lock_);
        finishLocked(ticket);
        return nullptr;
    };

    const auto firstIdentity = fileIdentity(key.url);
    if (!firstIdentity) {
        return fail();
    }
    PreviewLUTObservedLoad observed;
    {
        const std::lock_guard guard(lock_);
        observed = loadCoordinator_.observe(*firstIdentity, ticket);
        const auto decision =
            loadCoordinator_.publicationDecision(observed, *firstIdentity, cachedIdentityLocked(key));
        if (decision == PreviewLUTLoadCoordinator::PublicationDecision::rejectStale) {
            finishLocked(ticket);
            return nullptr;
        }
        // A file that changed makes every texture of it stale, on every GPU.
        std::erase_if(entries_, [&](const auto& entry) {
            return entry.first.url == key.url && entry.second.identity != *firstIdentity;
        });
        if (decision == PreviewLUTLoadCoordinator::PublicationDecision::reuseCached) {
            if (const auto entry = entries_.find(key); entry != entries_.end()) {
                entry->second.lastUsed = ++useCounter_;
                finishLocked(ticket);
                return entry->second.texture;
            }
        }
    }

    if (options_.willRead) {
        options_.willRead(key.url);
    }
    auto snapshot =
        QMBoundedFileIO::readRegularFileSnapshot(key.url, LUT3D::maximumFileBytes, singleLinkAnyOwner);
    if (!snapshot || snapshot->identity != *firstIdentity || !LUTTextEncoding::isStrictUTF8(snapshot->data)) {
        return fail();
    }
    const std::string_view text(reinterpret_cast<const char*>(snapshot->data.data()), snapshot->data.size());
    auto lut = LUT3D::parse(text);
    if (!lut) {
        return fail();
    }
    Texture texture = options_.makeTexture ? options_.makeTexture(lut.value(), device) : nullptr;
    if (!texture) {
        return fail();
    }
    const auto secondIdentity = fileIdentity(key.url);
    if (!secondIdentity) {
        return fail();
    }

    const std::lock_guard guard(lock_);
    const auto decision =
        loadCoordinator_.publicationDecision(observed, *secondIdentity, cachedIdentityLocked(key));
    switch (decision) {
    case PreviewLUTLoadCoordinator::PublicationDecision::reuseCached:
        if (const auto entry = entries_.find(key); entry != entries_.end()) {
            entry->second.lastUsed = ++useCounter_;
            finishLocked(ticket);
            return entry->second.texture;
        }
        finishLocked(ticket);
        return nullptr;
    case PreviewLUTLoadCoordinator::PublicationDecision::rejectStale:
        finishLocked(ticket);
        return nullptr;
    case PreviewLUTLoadCoordinator::PublicationDecision::publish:
        break;
    }
    if (entries_.size() >= maxEntries) {
        evictLeastRecentlyUsedLocked();
    }
    entries_.insert_or_assign(key, Entry{*secondIdentity, std::move(lut).value(), texture, ++useCounter_});
    finishLocked(ticket);
    return texture;
}

PreviewLUTCache::Texture PreviewLUTCache::identityTexture(const QMGPUDevice& device) {
    const std::uint64_t id = device.registryID();
    {
        const std::lock_guard guard(lock_);
        if (const auto cached = identityTextureCache_.find(id); cached != identityTextureCache_.end()) {
            return cached->second;
        }
    }
    Texture made = options_.makeTexture ? options_.makeTexture(LUT3D::identity(), device) : nullptr;
    const std::lock_guard guard(lock_);
    if (const auto cached = identityTextureCache_.find(id); cached != identityTextureCache_.end()) {
        // Another caller stored one meanwhile: everyone shares that one.
        return cached->second;
    }
    if (made) {
        identityTextureCache_.emplace(id, made);
    }
    return made;
}

std::optional<PreviewLUTCache::Metadata> PreviewLUTCache::metadata(const std::filesystem::path& url) const {
    const std::lock_guard guard(lock_);
    const Entry* latest = nullptr;
    for (const auto& [key, entry] : entries_) {
        if (key.url == url && (latest == nullptr || entry.lastUsed > latest->lastUsed)) {
            latest = &entry;
        }
    }
    if (latest == nullptr) {
        return std::nullopt;
    }
    return Metadata{latest->lut.size(), latest->lut.title()};
}

void PreviewLUTCache::clear() {
    const std::lock_guard guard(lock_);
    entries_.clear();
    identityTextureCache_.clear();
}

std::size_t PreviewLUTCache::entryCount() const {
    const std::lock_guard guard(lock_);
    return entries_.size();
}
