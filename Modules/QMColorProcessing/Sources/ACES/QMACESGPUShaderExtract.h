#pragma once
// Reads OpenColorIO's GLSL 4.0 shader description of a GPU processor into plain, checked values.
// Any thread; the processor is only read.

#include "ACES/QMACESGPUShader.h"

#include <OpenColorIO/OpenColorIO.h>

namespace QMACESGPUShader {

// The refusal is a message (OpenColorIO's own, or the bound that was exceeded).
QMExpected<Description, std::string> extract(const OCIO_NAMESPACE::ConstGPUProcessorRcPtr& processor);

} // namespace QMACESGPUShader
