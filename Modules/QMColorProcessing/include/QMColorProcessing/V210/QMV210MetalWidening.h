#pragma once
// Widens a 10-bit "v210" frame into a 16-bit 4:2:2 "v216" frame of the same size on the GPU, with the
// kernel "recording_widen_v210": samples Cb, Y0, Cr, Y1 as little-endian 16-bit words holding the
// 10-bit value in their top bits. The source's attachments are copied onto the destination.
//
// Ownership: one object per writer; it keeps its device, kernel and buffers for its whole life (a
// buffer is made again when the needed length changes). Threads: one thread at a time; convert blocks
// until the GPU has finished.

#include <QMGPU/QMGPUError.h>
#include <QMMedia/QMPixelBuffer.h>
#include <memory>

struct QMV210MetalWideningGPU;

class QMV210MetalWidening {
public:
    QMV210MetalWidening();
    QMV210MetalWidening(const QMV210MetalWidening&) = delete;
    QMV210MetalWidening& operator=(const QMV210MetalWidening&) = delete;
    ~QMV210MetalWidening();

    // True when the destination holds the widened frame. Refusals answer false; a failed kernel build
    // or GPU run also fills `error` when given. A refusal of the frames leaves the destination untouched.
    bool convert(const QMPixelBufferRef& source, const QMPixelBufferRef& destination,
                 QMGPUError* error = nullptr);

    // The label of the work this object gives the GPU.
    static std::string queueLabel();

private:
    std::unique_ptr<QMV210MetalWideningGPU> gpu_;
};
