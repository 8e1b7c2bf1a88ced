#include <QMSettings/Shared/ScalarRange.h>
#include <QMSettings/Source/SourceVisualScalarPolicy.h>

double SourceVisualScalarPolicy::fullGateInset(double value) {
    return FiniteScalarPolicy::clamped(value, fullGateInsetRange, 0.0);
}
