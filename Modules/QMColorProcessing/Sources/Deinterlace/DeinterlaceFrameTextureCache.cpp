#include "Deinterlace/DeinterlaceFrameTextureCache.h"

#include <algorithm>

std::optional<QMGPUTexture> DeinterlaceFrameTextureCache::map(std::span<const std::byte> pixels,
                                                              std::uint32_t width, std::uint32_t height,
                                                              std::size_t bytesPerRow, bool& madeMapping) {
    madeMapping = false;
    std::optional<QMGPUTexture> texture;
    const auto reusable = std::find_if(idle_.begin(), idle_.end(), [&](const QMGPUTexture& candidate) {
        return candidate.width() == width && candidate.height() == height;
    });
    if (reusable != idle_.end()) {
        texture.emplace(std::move(*reusable));
        idle_.erase(reusable);
    } else {
        auto made = QMGPUTexture::make2D(*device_, QMGPUTextureFormat::bgra8, width, height);
        if (!made) {
            return std::nullopt;
        }
        texture.emplace(std::move(made).value());
    }
    madeMapping = true;
    if (!texture->upload(pixels, bytesPerRow)) {
        release(std::move(*texture));
        return std::nullopt;
    }
    return texture;
}

void DeinterlaceFrameTextureCache::release(QMGPUTexture texture) {
    if (idle_.size() >= kMaximumIdleTextures) {
        idle_.erase(idle_.begin());
    }
    idle_.push_back(std::move(texture));
}
