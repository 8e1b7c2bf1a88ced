#include <QMSettings/Source/Source.h>

void Source::setSignalInterpretation(SignalInterpretation interpretation) {
    signalInterpretation.value_ = interpretation;
    // Only backends whose engine honours an override keep one; the others follow the input.
    if (!backend.supportsSignalInterpretationOverride()) {
        signalInterpretation.value_ = SignalInterpretation::auto_;
    }
}

void Source::setAutomaticSignalFallback(SignalInterpretation fallback) {
    // The fallback is what automatic detection falls back on, so it can never itself be automatic.
    automaticSignalFallback.value_ = fallback.automaticFallbackValue();
}
