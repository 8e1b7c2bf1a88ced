#include <QMSettings/Capture/DeckLinkCaptureConnector.h>

bool DeckLinkCaptureConnector::isExact(std::int64_t code) {
    return code > 0 && code < (std::int64_t{1} << 32) && (code & (code - 1)) == 0;
}

std::vector<std::int64_t> DeckLinkCaptureConnector::choices(std::int64_t supportedMask) {
    std::vector<std::int64_t> codes;
    if (supportedMask <= 0) {
        return codes;
    }
    for (int bit = 0; bit < 32; ++bit) {
        const std::int64_t code = std::int64_t{1} << bit;
        if ((supportedMask & code) != 0) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::string DeckLinkCaptureConnector::label(std::int64_t code) {
    switch (code) {
    case 1:
        return "SDI";
    case 2:
        return "HDMI";
    case 4:
        return "Optical SDI";
    case 8:
        return "Component";
    case 16:
        return "Composite";
    case 32:
        return "S-Video";
    case 64:
        return "Ethernet";
    case 128:
        return "Optical Ethernet";
    case 256:
        return "Internal";
    default:
        break;
    }
    return "Connector " + std::to_string(code);
}
