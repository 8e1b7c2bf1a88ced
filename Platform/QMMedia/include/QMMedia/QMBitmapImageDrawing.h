#pragma once
// Drawing a bitmap image into a new pixel buffer. Any thread.

#include <QMMedia/QMBitmapImage.h>
#include <QMMedia/QMPixelBuffer.h>

// A 'BGRA' buffer of the image's size holding its pixels with premultiplied alpha (B G R A bytes,
// alpha last), the layout compositing expects. No colour conversion and no attachments: tagging the
// buffer's colour is the caller's decision. Null when the buffer cannot be made (too large).
QMPixelBufferRef QMCreateBGRAPixelBuffer(const QMBitmapImage& image);
