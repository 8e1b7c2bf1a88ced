#pragma once
// Frame textures for the deinterlacer's BGRA path. A frame's pixels live in processor memory here, so
// "mapping" a frame as a texture fills a texture of its size with them; released mappings wait in the
// cache to be filled again by the next frame of that size, until the cache is flushed.
// Owned by one deinterlacer and used on its thread only.

#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class DeinterlaceFrameTextureCache {
public:
    explicit DeinterlaceFrameTextureCache(std::shared_ptr<QMGPUDevice> device) : device_(std::move(device)) {}

    // An 8-bit BGRA texture holding the frame's rows (`bytesPerRow` apart), or none. `madeMapping` is
    // set when a texture was taken for the frame, even if filling it then failed (it went back to the
    // cache): the caller counts that as a released mapping too.
    std::optional<QMGPUTexture> map(std::span<const std::byte> pixels, std::uint32_t width,
                                    std::uint32_t height, std::size_t bytesPerRow, bool& madeMapping);
    // Takes a mapping back for reuse.
    void release(QMGPUTexture texture);
    // Lets go of every idle texture.
    void flush() { idle_.clear(); }
    std::size_t idleTextureCount() const { return idle_.size(); }

private:
    // Frames of one take share one size; a few idle textures cover the rare size change.
    static constexpr std::size_t kMaximumIdleTextures = 4;

    std::shared_ptr<QMGPUDevice> device_;
    std::vector<QMGPUTexture> idle_;
};
