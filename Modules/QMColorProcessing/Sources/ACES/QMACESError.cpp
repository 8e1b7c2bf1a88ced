#include <QMColorProcessing/ACES/QMACESError.h>

std::string QMACESError::colorProcessorDomain() {
    return std::string(QM_APPLICATION_IDENTIFIER) + ".ACESColorProcessor";
}

std::string QMACESError::metalProgramDomain() {
    return std::string(QM_APPLICATION_IDENTIFIER) + ".ACESMetalProgram";
}
