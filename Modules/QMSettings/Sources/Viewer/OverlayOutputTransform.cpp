#include <QMSettings/Source/Source.h>
#include <QMSettings/Viewer/OverlayOutputTransform.h>

OverlayOutputTransform overlayOutputTransform(const Source& source) {
    if (!source.overlayEnabled) {
        return {};
    }
    return {source.overlayRotation, source.overlayFlipH, source.overlayFlipV, source.overlayScale};
}
