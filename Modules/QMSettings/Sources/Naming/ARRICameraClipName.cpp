#include <QMSettings/Naming/FilenameRenderPolicy.h>
#include <QMSettings/Naming/NamingRulesBridge.h>

std::optional<std::string> ARRICameraClipName::shortClipID(std::string_view clipName) {
    return NamingRulesBridge::text(NamingRulesBridge::shortClipID, clipName, 0, 0);
}

std::string ARRICameraClipName::filenameSpelling(std::string_view clipName, bool shortClipID) {
    if (auto spelled =
            NamingRulesBridge::text(NamingRulesBridge::filenameClipName, clipName, shortClipID ? 1 : 0, 0)) {
        return std::move(*spelled);
    }
    return std::string(clipName);
}
