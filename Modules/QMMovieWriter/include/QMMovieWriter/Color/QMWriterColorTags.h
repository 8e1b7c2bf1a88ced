#pragma once
// The colour a take is written in: which engine colour spaces may carry baked picture processing,
// the encoder's colour tags (primaries, transfer function, Y'CbCr matrix) of each colour space, and
// the colour space a signal description stands for.
// Pure functions; any thread.

#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMovieWriter/Settings/QMEngineColorSpace.h>
#include <RulesCore/qm_core_signal.h>
#include <cstdint>
#include <optional>

// Rec. 709 always; the other resolved spaces only when the take asks for no picture processing;
// follow-input and unknown values never.
bool QMWriterPixelProcessingAllowedForResolvedColorSpace(std::int32_t colorSpace,
                                                         bool pictureProcessingRequested);

// Sets the three colour tags of the colour space; false, with nothing set, for a missing
// properties record or a colour space without tags (follow input, unknown values). The range is
// left alone.
bool QMWriterApplyColorTags(QMVideoColorExtensions* properties, std::int32_t colorSpace);
void QMWriterRemoveColorTags(QMVideoColorExtensions* properties);

// SDR Rec. 709, Rec. 2020, Rec. 601 525 and 625; HLG and PQ in Rec. 2020. Full range and
// anything else stand for no colour space.
std::optional<QMEngineColorSpace>
QMWriterMapSignalDescriptionToColorSpace(const QMCoreSignalDescription& description);
