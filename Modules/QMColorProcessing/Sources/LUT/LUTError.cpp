#include "LUT/LUTErrorText.h"

#include <QMColorProcessing/LUT/LUTError.h>

std::string LUTError::errorDescription() const {
    const auto* key = kind == Kind::malformed ? "lut.error.malformed" : "lut.error.io";
    return LUTErrorText::formatted(LUTErrorText::text(key), {message});
}
