#pragma once
// A shared, immutable holder of one pixel buffer, for carrying a frame across asynchronous
// boundaries. The box keeps the buffer alive as long as the box lives; the buffer is fixed at
// construction. Share it as std::shared_ptr<const CapturePixelBufferBox>; any thread may read it.

#include <QMMedia/QMPixelBuffer.h>
#include <utility>

class CapturePixelBufferBox {
public:
    explicit CapturePixelBufferBox(QMPixelBufferRef value) : value_(std::move(value)) {}

    const QMPixelBufferRef& value() const { return value_; }

private:
    const QMPixelBufferRef value_;
};
