#include "LUT/LUTTextEncoding.h"

#include <QMText/QMUTF8.h>
#include <string_view>

namespace LUTTextEncoding {

bool isStrictUTF8(std::span<const std::uint8_t> bytes) {
    return QMUTF8IsValid(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace LUTTextEncoding
