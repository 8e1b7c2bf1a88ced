#pragma once
// The engine's way to its error texts: the engine holds only keys, and asks here for the text in
// the interface language. Any thread.

#include <string>
#include <string_view>

class QMBridgeErrorLocalizer {
public:
    // LocalizationManager::shared().t(key).
    static std::string localizedString(std::string_view key);
};
