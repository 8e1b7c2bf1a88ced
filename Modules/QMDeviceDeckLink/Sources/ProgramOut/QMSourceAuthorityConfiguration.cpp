#include <QMDeviceDeckLink/ProgramOut/QMSourceAuthorityConfiguration.h>
#include <cmath>

bool QMSourceAuthorityConfiguration::isAdmissible() const {
    return sourceAuthorityEpoch != 0 && width > 0 && height > 0 && std::isfinite(frameRate) &&
           frameRate > 0 && pictureStructureHint != -1 && timeScale != 0 && frameDuration != 0;
}

std::uint64_t QMProgramOutFormatWord(std::uint32_t displayMode, std::uint32_t pixelFormat) {
    const std::uint64_t word = (static_cast<std::uint64_t>(displayMode) << 32) | pixelFormat;
    return word == 0 ? 1 : word;
}
