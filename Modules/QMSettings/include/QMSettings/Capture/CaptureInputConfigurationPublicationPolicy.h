#pragma once
// Whether an input configuration published after an asynchronous format change still belongs to the
// request that caused it. Generic over the selection type (a DeckLink or UVC selection, or an AJA
// arrangement code); connections are connector codes. Pure; any thread.

#include <QMFoundationKit/QMUUID.h>
#include <concepts>
#include <cstdint>
#include <optional>

struct CaptureInputConfigurationPublicationPolicy {
    // False unless the lifecycle and the device instance are still current, the current request is
    // the expected one, and the selections match; then whether the connections are equal.
    template <std::equality_comparable Selection>
    static bool accepts(const Selection& expectedSelection, const Selection& currentSelection,
                        std::int64_t expectedConnection, std::int64_t currentConnection,
                        const QMUUID& expectedRequest, const std::optional<QMUUID>& currentRequest,
                        bool lifecycleCurrent, bool instanceCurrent) {
        if (!lifecycleCurrent || !instanceCurrent) {
            return false;
        }
        if (!currentRequest || *currentRequest != expectedRequest) {
            return false;
        }
        if (!(expectedSelection == currentSelection)) {
            return false;
        }
        return expectedConnection == currentConnection;
    }
};
