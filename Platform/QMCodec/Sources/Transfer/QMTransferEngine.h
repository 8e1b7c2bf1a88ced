#pragma once
// The two ways a transfer session converts: libswscale with the packed kernels (fast), and plain
// double-precision arithmetic on the CPU (reference). Private to the transfer. An engine keeps its
// working memory between calls; one thread at a time.

#include "Transfer/QMTransferSurface.h"

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <memory>

class QMPixelTransferSession::Engine {
public:
    virtual ~Engine() = default;
    // Converts and scales the whole source into the whole destination under the plan.
    virtual QMExpected<void, QMPixelTransferError> run(const QMTransferSurface& source,
                                                       const QMTransferSurface& destination,
                                                       const QMTransferColorPlan& plan) = 0;
};

std::unique_ptr<QMPixelTransferSession::Engine> QMMakeFastTransferEngine();
std::unique_ptr<QMPixelTransferSession::Engine> QMMakeReferenceTransferEngine();
