#include "QMLegacyInputAdapter.h"

namespace {

using State = QMLegacyCallbackInstallState;

bool changing(State state) {
    return state == State::installing || state == State::replacing || state == State::removing;
}

} // namespace

QMLegacyInputAdapter::~QMLegacyInputAdapter() {
    com_ptr<QMLegacyInputCallbackThunk> thunk;
    {
        std::lock_guard lock(mutex_);
        thunk = std::move(installed_);
        state_ = State::none;
    }
    // A thunk the runtime would not let go of stays alive through the runtime's reference, with its
    // application callback.
    if (thunk && SUCCEEDED(legacy_->SetCallback(nullptr))) {
        thunk->gate().retire();
        thunk->SetAppCallback();
    }
}

HRESULT QMLegacyInputAdapter::QueryInterface(REFIID iid, void** object) {
    return answerQuery(iid, object, {{IID_IDeckLinkInput, static_cast<IDeckLinkInput*>(this)}});
}

HRESULT QMLegacyInputAdapter::DoesSupportVideoMode(BMDVideoConnection connection,
                                                   BMDDisplayMode requestedMode,
                                                   BMDPixelFormat requestedPixelFormat,
                                                   BMDVideoInputConversionMode conversionMode,
                                                   BMDSupportedVideoModeFlags flags,
                                                   BMDDisplayMode* actualMode, bool* supported) {
    return legacy_->DoesSupportVideoMode(connection, requestedMode, requestedPixelFormat, conversionMode,
                                         flags, actualMode, supported);
}

HRESULT QMLegacyInputAdapter::GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) {
    return qmDeckLinkHandOut(
        displayMode, [&](IDeckLinkDisplayMode** made) { return legacy_->GetDisplayMode(mode, made); });
}

HRESULT QMLegacyInputAdapter::GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) {
    return qmDeckLinkHandOut(
        iterator, [&](IDeckLinkDisplayModeIterator** made) { return legacy_->GetDisplayModeIterator(made); });
}

HRESULT QMLegacyInputAdapter::SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) {
    return callback == nullptr ? legacy_->SetScreenPreviewCallback(nullptr) : E_NOTIMPL;
}

HRESULT QMLegacyInputAdapter::EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat,
                                               BMDVideoInputFlags flags) {
    return legacy_->EnableVideoInput(mode, pixelFormat, flags);
}

HRESULT QMLegacyInputAdapter::SetCallback(IDeckLinkInputCallback* callback) {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (callback != nullptr) {
        auto thunk =
            make_com_ptr<QMLegacyInputCallbackThunk>(com_ptr<IDeckLinkInputCallback>::retain(callback));
        if (!thunk) {
            return E_OUTOFMEMORY;
        }
        lock.lock();
        if (state_ != State::none || installed_) {
            lock.unlock();
            thunk->SetAppCallback();
            return E_ABORT;
        }
        state_ = State::installing;
        lock.unlock();
        const HRESULT result = legacy_->SetCallback(thunk.get());
        // Recorded as installed whatever the runtime answered: a later null install tries the removal.
        lock.lock();
        installed_ = std::move(thunk);
        state_ = State::installed;
        return result;
    }

    lock.lock();
    if (changing(state_)) {
        return E_ABORT;
    }
    if (state_ == State::none) {
        return S_OK;
    }
    state_ = State::removing;
    const com_ptr<QMLegacyInputCallbackThunk> thunk = installed_;
    lock.unlock();
    const HRESULT result = legacy_->SetCallback(nullptr);
    if (FAILED(result)) {
        lock.lock();
        state_ = State::installed;
        return result;
    }
    if (thunk) {
        thunk->gate().retire();
        thunk->SetAppCallback();
    }
    com_ptr<QMLegacyInputCallbackThunk> forgotten;
    lock.lock();
    forgotten = std::move(installed_);
    state_ = State::none;
    lock.unlock();
    return S_OK;
}
