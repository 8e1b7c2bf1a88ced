#include <QMSettings/Audio/AudioMonitorVolumePolicy.h>
#include <QMSettings/Shared/FiniteScalarPolicy.h>
#include <cmath>

double AudioMonitorVolumePolicy::normalizedSource(double volume) {
    return FiniteScalarPolicy::clamped(volume, sourceRange, sourceFallback);
}

double AudioMonitorVolumePolicy::normalizedMaster(double volume) {
    return FiniteScalarPolicy::clamped(volume, masterRange, masterFallback);
}

bool AudioMonitorVolumePolicy::isValidSource(double volume) {
    return std::isfinite(volume) && sourceRange.contains(volume);
}

float AudioMonitorVolumePolicy::effective(double source, double master) {
    return static_cast<float>(normalizedSource(source) * normalizedMaster(master));
}
