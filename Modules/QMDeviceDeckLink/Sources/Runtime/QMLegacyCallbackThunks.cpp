#include "QMLegacyCallbackThunks.h"

#include "QMLegacyFrameAdapters.h"

#include <new>
#include <utility>

// How every call of the runtime reaches the application: the thunk outlives the call; a retired gate
// or a missing application callback answers S_OK without calling anyone; the application is called
// with no lock held and its answer goes back to the runtime.
template <typename Thunk, typename Call> HRESULT qmInvokeApplication(Thunk& thunk, Call&& call) {
    const auto self = com_ptr<Thunk>::retain(&thunk);
    const QMDeckLinkCallbackRetirementGate::Invocation invocation(thunk.gate_);
    if (!invocation.entered()) {
        return S_OK;
    }
    const auto application = thunk.applicationCallback();
    if (!application) {
        return S_OK;
    }
    return call(*application);
}

// Input.

QMLegacyInputCallbackThunk::QMLegacyInputCallbackThunk(com_ptr<IDeckLinkInputCallback> application)
    : application_(std::move(application)) {}

QMLegacyInputCallbackThunk::~QMLegacyInputCallbackThunk() = default;

HRESULT QMLegacyInputCallbackThunk::QueryInterface(REFIID iid, void** object) {
    return answerQuery(
        iid, object,
        {{IID_IDeckLinkInputCallback_v14_2_1, static_cast<IDeckLinkInputCallback_v14_2_1*>(this)}});
}

com_ptr<IDeckLinkInputCallback> QMLegacyInputCallbackThunk::applicationCallback() {
    std::lock_guard lock(callbackMutex_);
    return application_;
}

void QMLegacyInputCallbackThunk::SetAppCallback() {
    com_ptr<IDeckLinkInputCallback> dropped;
    {
        std::lock_guard lock(callbackMutex_);
        dropped = std::exchange(application_, nullptr);
    }
}

HRESULT
QMLegacyInputCallbackThunk::VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events,
                                                    IDeckLinkDisplayMode* mode,
                                                    BMDDetectedVideoInputFormatFlags detectedSignalFlags) {
    return qmInvokeApplication(*this, [&](IDeckLinkInputCallback& application) {
        return application.VideoInputFormatChanged(events, mode, detectedSignalFlags);
    });
}

HRESULT QMLegacyInputCallbackThunk::VideoInputFrameArrived(IDeckLinkVideoInputFrame_v14_2_1* frame,
                                                           IDeckLinkAudioInputPacket* audio) {
    return qmInvokeApplication(*this, [&](IDeckLinkInputCallback& application) {
        if (frame == nullptr) {
            return application.VideoInputFrameArrived(nullptr, audio);
        }
        // The adapter lives on after the call only if the application kept it.
        const auto adapter =
            make_com_ptr<QMLegacyInputFrameAdapter>(com_ptr<IDeckLinkVideoInputFrame_v14_2_1>::retain(frame));
        if (!adapter) {
            return E_OUTOFMEMORY;
        }
        return application.VideoInputFrameArrived(adapter.get(), audio);
    });
}

// Output.

QMLegacyVideoOutputCallbackThunk::QMLegacyVideoOutputCallbackThunk(
    com_ptr<IDeckLinkVideoOutputCallback> application, std::uint64_t lastToken)
    : application_(std::move(application)), pending_(emptyReceipts()), lastToken_(lastToken) {}

QMLegacyVideoOutputCallbackThunk::~QMLegacyVideoOutputCallbackThunk() {
    AbandonPendingReceipts();
    SetAppCallback(nullptr);
}

QMLegacyVideoOutputCallbackThunk::ReceiptMap QMLegacyVideoOutputCallbackThunk::emptyReceipts() {
    ReceiptMap receipts;
    receipts.max_load_factor(1.0f);
    return receipts;
}

HRESULT QMLegacyVideoOutputCallbackThunk::QueryInterface(REFIID iid, void** object) {
    return answerQuery(iid, object,
                       {{IID_IDeckLinkVideoOutputCallback_v14_2_1,
                         static_cast<IDeckLinkVideoOutputCallback_v14_2_1*>(this)}});
}

com_ptr<IDeckLinkVideoOutputCallback> QMLegacyVideoOutputCallbackThunk::applicationCallback() {
    std::lock_guard lock(callbackMutex_);
    return application_;
}

void QMLegacyVideoOutputCallbackThunk::SetAppCallback(IDeckLinkVideoOutputCallback* application) {
    auto replacement = com_ptr<IDeckLinkVideoOutputCallback>::retain(application);
    {
        std::lock_guard lock(callbackMutex_);
        std::swap(application_, replacement);
    }
    // The old callback is released here, outside the lock.
}

bool QMLegacyVideoOutputCallbackThunk::Track(IDeckLinkVideoFrame_v14_2_1* legacyFrame,
                                             IDeckLinkVideoFrame* applicationFrame, std::uint64_t* token) {
    if (token != nullptr) {
        *token = 0;
    }
    if (legacyFrame == nullptr || applicationFrame == nullptr) {
        return false;
    }
    auto frame = com_ptr<IDeckLinkVideoFrame>::retain(applicationFrame);
    std::uint64_t issued = 0;
    try {
        std::lock_guard lock(receiptsMutex_);
        issued = lastToken_ + 1;
        if (issued == 0) {
            issued = 1; // tokens are never 0
        }
        pending_[legacyFrame].push_back(PendingReceipt{issued, std::move(frame)});
        lastToken_ = issued;
    } catch (const std::bad_alloc&) {
        // An entry made for the failed append would be empty: drop it so entries stay non-empty.
        std::lock_guard lock(receiptsMutex_);
        if (auto found = pending_.find(legacyFrame); found != pending_.end() && found->second.empty()) {
            pending_.erase(found);
        }
        return false; // the application frame's reference goes with `frame`
    }
    if (token != nullptr) {
        *token = issued;
    }
    return true;
}

void QMLegacyVideoOutputCallbackThunk::RemovePendingReceipt(IDeckLinkVideoFrame_v14_2_1* legacyFrame,
                                                            std::uint64_t token) {
    com_ptr<IDeckLinkVideoFrame> released;
    {
        std::lock_guard lock(receiptsMutex_);
        const auto found = pending_.find(legacyFrame);
        if (found == pending_.end()) {
            return;
        }
        auto& queue = found->second;
        for (auto receipt = queue.begin(); receipt != queue.end(); ++receipt) {
            if (receipt->token == token) {
                released = std::move(receipt->applicationFrame);
                queue.erase(receipt);
                break;
            }
        }
        if (queue.empty()) {
            pending_.erase(found);
        }
    }
}

void QMLegacyVideoOutputCallbackThunk::AbandonPendingReceipts() {
    ReceiptMap abandoned = emptyReceipts();
    {
        std::lock_guard lock(receiptsMutex_);
        std::swap(abandoned, pending_);
    }
    // Every application frame is released here, outside the lock.
}

HRESULT QMLegacyVideoOutputCallbackThunk::ScheduledFrameCompleted(IDeckLinkVideoFrame_v14_2_1* frame,
                                                                  BMDOutputFrameCompletionResult result) {
    return qmInvokeApplication(*this, [&](IDeckLinkVideoOutputCallback& application) {
        com_ptr<IDeckLinkVideoFrame> applicationFrame;
        {
            std::lock_guard lock(receiptsMutex_);
            const auto found = pending_.find(frame);
            if (found == pending_.end()) {
                return E_FAIL;
            }
            applicationFrame = std::move(found->second.front().applicationFrame);
            found->second.pop_front();
            if (found->second.empty()) {
                pending_.erase(found);
            }
        }
        return application.ScheduledFrameCompleted(applicationFrame.get(), result);
    });
}

HRESULT QMLegacyVideoOutputCallbackThunk::ScheduledPlaybackHasStopped() {
    return qmInvokeApplication(*this, [](IDeckLinkVideoOutputCallback& application) {
        return application.ScheduledPlaybackHasStopped();
    });
}
