#include <QMSettings/OverlayOutputTransform.h>
#include <QMSettings/Source.h>

OverlayOutputTransform overlayOutputTransform(const Source& source) {
    if (!source.overlayEnabled) {
        return {};
    }
    return {source.overlayRotation, source.overlayFlipH, source.overlayFlipV, source.overlayScale};
}
