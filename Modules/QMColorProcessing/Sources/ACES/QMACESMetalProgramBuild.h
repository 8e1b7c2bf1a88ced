#pragma once
// The second half of building an ACES GPU program: from a checked shader description to the
// compiled kernel, its uploaded tables and its uniforms. `QMACESMetalProgram::make` calls it after
// admitting and validating the recipe; failures are code 2 of the "ACESMetalProgram" domain.
// Any thread (QMGPU serialises the device work).

#include "ACES/QMACESGPUShader.h"

#include <QMColorProcessing/ACES/QMACESMetalProgram.h>
#include <memory>

QMExpected<std::shared_ptr<const QMACESMetalProgram>, QMACESError>
QMACESMetalProgramBuild(const std::shared_ptr<QMGPUDevice>& device, QMACESGPUShader::Description description,
                        std::string processorCacheID);
