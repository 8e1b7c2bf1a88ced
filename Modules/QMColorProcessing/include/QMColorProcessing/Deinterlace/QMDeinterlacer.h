#pragma once
// Turns interlaced frames into progressive ones in place, on the GPU, before they are recorded:
// 8-bit "BGRA", 8-bit packed 4:2:2 "2vuy" and 10-bit packed 4:2:2 "v210" frames, with the kernels
// "deinterlace_bgra", "deinterlace_uyvy" and "deinterlace_v210" of the shader library.
//
// Method: the top field (even rows, the first row being row 0) is kept as it is. Each pixel (BGRA) or
// pixel pair (4:2:2, judged on its two lumas) of the bottom field that combs against the rows above
// and below, lying outside their range by more than a small threshold (6 codes at 8 bits, 24 at 10
// bits), takes the rounded mean of those two rows in every sample; one that does not comb keeps its
// vertical detail, so still, smooth pictures pass unchanged. An odd last row has only the row above.
// `applyOnCPU` computes exactly the same on the processor.
//
// Ownership and threads: one deinterlacer belongs to one writer and is used by one thread at a time
// (its writer queue); it holds no lock. Every call blocks until its GPU work has completed. The frame
// is borrowed for the call. Calls answer true or false and never throw; the only console line is
// "[QMDeinterlacer] pipeline build failed: ..." from `configure`. Refusals leave the frame as it was,
// and the frame is written only from a GPU pass that completed without error.

#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The parameter record of the deinterlace kernels, as they read it (a std140 uniform block of four
// 32-bit words). Plain value; any thread.
struct QMDeinterlaceParams {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Packed frames: 32-bit words per row for "v210", bytes per row for "2vuy". 0 for "BGRA".
    std::uint32_t rowStride = 0;
    std::uint32_t reserved = 0;
};

static_assert(sizeof(QMDeinterlaceParams) == 16);

class QMDeinterlacer {
public:
    static constexpr std::string_view bgraKernelName = "deinterlace_bgra";
    static constexpr std::string_view v210KernelName = "deinterlace_v210";
    static constexpr std::string_view uyvyKernelName = "deinterlace_uyvy";

    // Takes its kernels from the resource folder "QMShaderResources".
    QMDeinterlacer();
    // Takes its kernels from the named resource folder instead.
    explicit QMDeinterlacer(std::string resourceBundleName);
    // Flushes and releases the frame texture cache, then everything else.
    ~QMDeinterlacer();
    QMDeinterlacer(const QMDeinterlacer&) = delete;
    QMDeinterlacer& operator=(const QMDeinterlacer&) = delete;

    // Takes the system default GPU device, the three kernels' pipelines and a frame texture cache.
    // True when all exist (at once when already configured); a failed configure may be retried.
    bool configure();
    // Deinterlaces the frame in place. False when not configured, without a frame, for another format,
    // a layout the kernels cannot address, or any GPU failure.
    bool apply(QMPixelBuffer* frame);
    bool isEnabled() const { return gpu_ != nullptr; }

    // The same deinterlace on the processor, in place; the same refusals of format and layout.
    static bool applyOnCPU(QMPixelBuffer* frame);

    // How often the BGRA scratch texture has been made, and how many frame texture mappings have been
    // released since the last flush cycle began (for checking the reuse of both).
    std::uint64_t scratchTextureBuildCount() const { return scratchTextureBuildCount_; }
    std::uint64_t releasedTextureMappings() const;

private:
    struct GPU;

    bool applyBGRA(QMPixelBuffer& frame);
    bool applyPacked(QMPixelBuffer& frame, bool isV210);

    std::string resourceBundleName_;
    std::unique_ptr<GPU> gpu_;
    std::uint64_t scratchTextureBuildCount_ = 0;
};
