#include <QMSettings/FiniteScalarPolicy.h>
#include <QMSettings/SourceVisualScalarPolicy.h>

double SourceVisualScalarPolicy::fullGateInset(double value) {
    return FiniteScalarPolicy::clamped(value, fullGateInsetRange, 0.0);
}
