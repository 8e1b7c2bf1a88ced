#pragma once
// What the DeckLink runtime tests share: the simulated runtime loaded the way the engine loads a
// runtime (with its control functions), a scoped environment variable, counted test objects, and a
// hand-made object whose interface answers a test chooses (for answers no runtime gives).

#include <DeckLinkSim/DeckLinkSimControl.h>
#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>
#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace decklink_test {

using qm_test::ScopedEnvironmentVariable;

// The folder the build wrote the simulated runtime into.
inline QMDeckLinkRuntimeSearch simulatorSearch() {
    return {{QM_DECKLINK_SIM_FOLDER}, false};
}

// A test on the simulated runtime; each test loads the scenario it needs.
class SimulatedRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void loadScenario(const std::string& json);
    // The device at index of an iterator over the runtime.
    com_ptr<IDeckLink> device(int index = 0);
    // Moves the virtual clock on by whole frames of the card's input or output.
    void advanceFrames(int card, std::uint32_t frames);
    // Lets the runtime deliver whatever fell due at the current virtual time.
    void settle();

    // Looks up one of the simulator's control functions; a missing one fails the test.
    template <typename Function> void findControl(Function& slot, const char* name) {
        slot = reinterpret_cast<Function>(runtime->symbol(name));
        ASSERT_NE(slot, nullptr) << name;
    }

    std::optional<QMDeckLinkRuntime> runtime;

private:
    decltype(&qm_decklink_sim_load_scenario) loadScenario_ = nullptr;
    decltype(&qm_decklink_sim_last_error) lastError_ = nullptr;
    decltype(&qm_decklink_sim_advance_frames) advanceFrames_ = nullptr;
    decltype(&qm_decklink_sim_advance_nanoseconds) advanceNanoseconds_ = nullptr;
};

// Atomic reference counting for the tests' own objects; references() reads the count.
template <typename... Interfaces> class TestObject : public Interfaces... {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    ULONG references() const { return references_; }

protected:
    virtual ~TestObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

// A test's own callback object: answers no QueryInterface (the runtime never asks a callback).
template <typename Interface> class TestCallback : public TestObject<Interface> {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
};

// The reference count of any object of the interface model.
inline ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// The application's completion callback: records what it was told; onCompletion, when set, runs
// first inside each call (on the runtime's thread).
class CompletionRecorder final : public TestCallback<IDeckLinkVideoOutputCallback> {
public:
    using Completion = std::pair<IDeckLinkVideoFrame*, BMDOutputFrameCompletionResult>;
    HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* frame,
                                    BMDOutputFrameCompletionResult result) override;
    HRESULT ScheduledPlaybackHasStopped() override;
    std::vector<Completion> completed() const;
    int stopped() const;

    std::function<void()> onCompletion;

private:
    mutable std::mutex mutex_;
    std::vector<Completion> completed_;
    int stopped_ = 0;
};

// Answers QueryInterface as a test tells it: per interface ID a result and whether an object (the
// scripted object itself) comes with it; every other ID is refused with E_NOINTERFACE. Records the
// IDs asked for. For answers no runtime gives; never used as the interface it claims to be.
class QueryScript {
public:
    struct Answer {
        HRESULT result = S_OK;
        bool withObject = true;
    };
    using Answers = std::vector<std::pair<CFUUIDBytes, Answer>>;
    void answer(const CFUUIDBytes& iid, Answer answer) { answers_.emplace_back(iid, answer); }
    void answerAll(const Answers& answers) {
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }
    const std::vector<CFUUIDBytes>& asked() const { return asked_; }

protected:
    // Answers for self, adding a reference when an object goes with the answer.
    HRESULT query(REFIID iid, IUnknown* self, void** object);

private:
    Answers answers_;
    std::vector<CFUUIDBytes> asked_;
};

class ScriptedDevice final : public TestObject<IDeckLink>, public QueryScript {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override { return query(iid, this, object); }
    HRESULT GetModelName(BMDString* name) override;
    HRESULT GetDisplayName(BMDString* name) override;
};

class ScriptedFrame final : public TestObject<IDeckLinkVideoFrame>, public QueryScript {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override { return query(iid, this, object); }
    long GetWidth() override { return 16; }
    long GetHeight() override { return 2; }
    long GetRowBytes() override { return 64; }
    BMDPixelFormat GetPixelFormat() override { return bmdFormat8BitBGRA; }
    BMDFrameFlags GetFlags() override { return 0; }
    HRESULT GetTimecode(BMDTimecodeFormat, IDeckLinkTimecode** timecode) override;
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override;
};

} // namespace decklink_test
