#include <QMSettings/Viewer/OverlayDisplay.h>

std::string_view OverlayDisplay::iconColor() const {
    switch (value_) {
    case off:
        return "secondary";
    case onHover:
        return "primary";
    case always:
        return "accent";
    }
    return "secondary";
}
