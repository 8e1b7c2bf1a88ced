#include <QMSettings/Audio/AudioChannelCountOption.h>

std::string AudioChannelCountOption::displayLabel() const {
    switch (value_) {
    case mono:
        return "Mono (1)";
    case stereo:
        return "Stereo (2)";
    case ch4:
    case ch8:
    case ch16:
        break;
    }
    return std::to_string(rawValue()) + " Channels";
}

std::string AudioChannelCountOption::layoutLabel() const {
    switch (value_) {
    case mono:
        return "Mono";
    case stereo:
        return "Stereo \u00B7 L/R";
    case ch4:
    case ch8:
    case ch16:
        break;
    }
    return "Discrete " + std::to_string(rawValue()) + "ch";
}
