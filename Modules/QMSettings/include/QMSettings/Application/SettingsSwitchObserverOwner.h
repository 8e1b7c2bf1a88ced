#pragma once
// Remembers, weakly, which object installed a switch's change observer, so that one owner installs
// it once and a new owner (after the old one is gone, or a second owner) installs its own.
//
// Not thread-safe: the switch runtimes use it on the main thread only.

#include <memory>

class SettingsSwitchObserverOwner {
public:
    // False when caller is the live owner already; otherwise caller becomes the owner: true.
    bool shouldInstallObserver(const std::shared_ptr<const void>& caller) {
        const std::shared_ptr<const void> owner = owner_.lock();
        if (owner && caller && owner.get() == caller.get()) {
            return false;
        }
        owner_ = caller;
        return true;
    }

private:
    std::weak_ptr<const void> owner_;
};
