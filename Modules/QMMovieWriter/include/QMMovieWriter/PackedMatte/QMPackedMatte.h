#pragma once
// The object matte composites only on BGRA pixels, while recorded frames often arrive packed 4:2:2
// ("v210" or "2vuy"). These functions turn such a frame into a BGRA working copy and back, exactly
// enough for Rec.709 SDR video-range material, and refuse every pair whose colour is not provably
// that. The kernels' view of a packed frame is the colour module's QMMetalResolvePackedBufferLayout.
//
// Pure functions of their buffers. The caller keeps both buffers alive and owns the destination for
// the call; rows are converted in bands (taller frames run their bands concurrently on the global
// queue), each band writing its own rows of the destination.

#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBakerRecords.h>
#include <QMMedia/QMPixelBuffer.h>

namespace QMPackedMatte {

// Whether the pair may be converted, with the packed frame's layout and format: both present and
// distinct, the Rec.709 narrow contract exactly, a packed "v210" or "2vuy" frame and a "BGRA" frame
// of the same size (neither planar), layouts that fit, receipts that are not observed invalid (the
// packed one SDR Rec.709 and not full range, the BGRA one SDR Rec.709 in any range), and colour tags
// that say Rec.709 on both.
bool packedMatteLayout(const QMPixelBuffer* packed, const QMPixelBuffer* bgra,
                       const QMProcessingColorContract& contract, QMMetalPackedBufferLayout& layout,
                       bool& isV210);

// Matrix, primaries and transfer tags absent or ITU-R 709-2; no ICC profile, gamma, mastering
// display, content light level or log transfer; a colour space, if any, named ITU-R 709.
bool packedMatteTagsAreRec709(const QMPixelBuffer& buffer);

// Every pixel through the contract's 8-bit or 10-bit conversion, rounded to bytes, alpha 255; a
// pair's chroma serves both its pixels. False, writing nothing, when the pair is not admitted.
bool unpackPackedToBGRA(const QMPixelBuffer& packed, QMPixelBuffer& bgra,
                        const QMProcessingColorContract& contract);

// Back to the packed frame, each pair's chroma the mean (rounded down) of its two pixels; v210
// groups past the width hold black (Y 64, Cb and Cr 512). False, writing nothing, when the pair is
// not admitted or any pixel's alpha is not 255.
bool repackBGRAToPacked(const QMPixelBuffer& bgra, QMPixelBuffer& packed,
                        const QMProcessingColorContract& contract);

} // namespace QMPackedMatte
