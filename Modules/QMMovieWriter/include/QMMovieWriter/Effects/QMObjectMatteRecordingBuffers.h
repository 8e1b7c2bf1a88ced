#pragma once
// The object matte of a recorded take: the matte composites BGRA pixels only, so packed 4:2:2
// frames ('v210', '2vuy') go through a BGRA working copy and back into a frame of their own format,
// and only when their colour is provably Rec. 709 SDR video range.
//
// Ownership: one per take, configured once by the take's opening; it owns its two pools. Threads:
// one thread at a time (the writer's recording thread, under the writer's lock).

#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <optional>

class QMObjectMatteProcessor;

class QMObjectMatteRecordingBuffers {
public:
    // BGRA, 'v210' and '2vuy'.
    static bool supportsInput(std::uint32_t pixelFormat);
    // 'v210' and '2vuy'.
    static bool isPacked(std::uint32_t pixelFormat);

    // Once per take: refused when already configured, for sizes below 1, other formats, and packed
    // formats of odd width. Packed formats get a BGRA working pool and a pool of their own format.
    bool configure(std::int64_t width, std::int64_t height, std::uint32_t pixelFormat);
    bool isConfigured() const { return pixelFormat_ != 0; }
    // A pool of the size and format, proven by taking one frame from it.
    static std::optional<QMBurnInPixelBufferPool> createPool(std::int64_t width, std::int64_t height,
                                                             std::uint32_t pixelFormat);

    // May a packed frame with this receipt be baked: not observed invalid, neither description full
    // range, and then the rules core's Rec. 709 verdict for a valid receipt, or no colour evidence at
    // all for any other.
    static bool signalPermitsPackedBake(const QMFrameSignalReceipt& receipt);
    // The frame carries a colour receipt or any colour tag or colour metadata.
    static bool hasFrameColorAuthority(const QMPixelBuffer& frame);

    // The matte applied to the frame (of the configured size and format) over the plate, as a new
    // frame of the frame's format; null when it cannot be applied faithfully. `receipt` stands for
    // the frame's colour when the frame carries none of its own.
    QMPixelBufferRef process(QMObjectMatteProcessor& processor, const QMPixelBufferRef& frame,
                             const QMPixelBufferRef& plate, const QMFrameSignalReceipt& receipt);

private:
    std::optional<QMBurnInPixelBufferPool> bgraPool_;
    std::optional<QMBurnInPixelBufferPool> packedPool_;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::uint32_t pixelFormat_ = 0;
};
