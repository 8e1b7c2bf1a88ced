#pragma once
// One call into the DeckLink runtime with its exceptions contained: an exception is logged under the
// call site and the call counts as failed. Any thread.

#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>

template <typename Call> HRESULT containedRuntimeCall(const char* site, Call&& call) noexcept {
    try {
        return call();
    } catch (const std::exception& exception) {
        QMSDKLogException(site, exception.what());
    } catch (...) {
        QMSDKLogException(site, "unknown C++ exception");
    }
    return E_FAIL;
}
