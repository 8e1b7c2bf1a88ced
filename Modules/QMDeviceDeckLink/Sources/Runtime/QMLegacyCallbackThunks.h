#pragma once
// The objects an older (14.2.1) runtime calls back: each implements the older callback interface and
// turns every call into a call of the application's current callback, wrapping or unwrapping the
// frames that pass. Every call is guarded by a retirement gate, so the adapter that installed the
// thunk can stop callbacks (and, for output, wait for those in flight) when the callback is removed.
//
// Ownership: counted objects (count starts at 1); the installing adapter and the runtime each hold a
// reference. A thunk holds one reference to the application callback and, for output, one to each
// application frame with a pending completion. Threads: the runtime calls them on its callback
// threads while the owner calls the rest from any thread; the application is called with no lock held.

#include "QMDeckLinkObject.h"

#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkCallbackRetirementGate.h>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>

// Where an adapter is in installing or removing its thunk. Calls that meet a change in progress
// (installing, replacing, removing) answer E_ABORT rather than wait.
enum class QMLegacyCallbackInstallState : std::uint8_t {
    none = 0,
    installing = 1,
    installed = 2,
    replacing = 3,
    removing = 4
};

class QMLegacyInputCallbackThunk final : public QMDeckLinkObject<IDeckLinkInputCallback_v14_2_1> {
public:
    explicit QMLegacyInputCallbackThunk(com_ptr<IDeckLinkInputCallback> application);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags detectedSignalFlags) override;
    // The legacy frame reaches the application inside a frame adapter made for the call.
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame_v14_2_1* frame,
                                   IDeckLinkAudioInputPacket* audio) override;

    // Drops the application callback (it is set once, at construction, and only ever cleared).
    void SetAppCallback();
    QMDeckLinkCallbackRetirementGate& gate() { return gate_; }

private:
    template <typename Thunk, typename Call> friend HRESULT qmInvokeApplication(Thunk& thunk, Call&& call);
    ~QMLegacyInputCallbackThunk() override;
    com_ptr<IDeckLinkInputCallback> applicationCallback();

    std::mutex callbackMutex_;
    com_ptr<IDeckLinkInputCallback> application_;
    QMDeckLinkCallbackRetirementGate gate_;
};

class QMLegacyVideoOutputCallbackThunk final : public QMDeckLinkObject<IDeckLinkVideoOutputCallback_v14_2_1> {
public:
    // lastToken: the token issued before this thunk's first (0 for every thunk the adapters make).
    explicit QMLegacyVideoOutputCallbackThunk(com_ptr<IDeckLinkVideoOutputCallback> application,
                                              std::uint64_t lastToken = 0);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    // Reports the oldest pending schedule of that legacy frame, with the application's own frame;
    // E_FAIL to the runtime when none is pending.
    HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame_v14_2_1* frame,
                                    BMDOutputFrameCompletionResult result) override;
    HRESULT ScheduledPlaybackHasStopped() override;

    // Replaces the application callback (null clears it).
    void SetAppCallback(IDeckLinkVideoOutputCallback* application);
    // Records that applicationFrame was scheduled as legacyFrame; the token (never 0) names the
    // receipt. False, with token 0, for a null frame or when memory runs out.
    bool Track(IDeckLinkVideoFrame_v14_2_1* legacyFrame, IDeckLinkVideoFrame* applicationFrame,
               std::uint64_t* token);
    // Forgets one receipt (its schedule failed), keeping the order of the others. Unknown: nothing.
    void RemovePendingReceipt(IDeckLinkVideoFrame_v14_2_1* legacyFrame, std::uint64_t token);
    // Forgets every receipt and releases their application frames.
    void AbandonPendingReceipts();
    QMDeckLinkCallbackRetirementGate& gate() { return gate_; }

private:
    struct PendingReceipt {
        std::uint64_t token = 0;
        com_ptr<IDeckLinkVideoFrame> applicationFrame;
    };
    using ReceiptMap = std::unordered_map<IDeckLinkVideoFrame_v14_2_1*, std::deque<PendingReceipt>>;

    template <typename Thunk, typename Call> friend HRESULT qmInvokeApplication(Thunk& thunk, Call&& call);
    ~QMLegacyVideoOutputCallbackThunk() override;
    com_ptr<IDeckLinkVideoOutputCallback> applicationCallback();
    static ReceiptMap emptyReceipts();

    std::mutex callbackMutex_;
    com_ptr<IDeckLinkVideoOutputCallback> application_;
    std::mutex receiptsMutex_;
    ReceiptMap pending_;
    std::uint64_t lastToken_ = 0;
    QMDeckLinkCallbackRetirementGate gate_;
};
