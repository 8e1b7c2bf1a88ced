#include "DeckLinkRuntimeTestSupport.h"

#include <cstdlib>

namespace decklink_test {

void SimulatedRuntimeTest::SetUp() {
    auto loaded = QMDeckLinkRuntime::load(simulatorSearch());
    ASSERT_TRUE(loaded) << loaded.error();
    runtime.emplace(std::move(loaded).value());
    findControl(loadScenario_, "qm_decklink_sim_load_scenario");
    findControl(lastError_, "qm_decklink_sim_last_error");
    findControl(advanceFrames_, "qm_decklink_sim_advance_frames");
    findControl(advanceNanoseconds_, "qm_decklink_sim_advance_nanoseconds");
}

void SimulatedRuntimeTest::loadScenario(const std::string& json) {
    ASSERT_EQ(loadScenario_(json.c_str()), 0) << lastError_();
}

com_ptr<IDeckLink> SimulatedRuntimeTest::device(int index) {
    auto iterator = runtime->createIterator();
    if (!iterator) {
        return nullptr;
    }
    com_ptr<IDeckLink> found;
    for (int i = 0; i <= index; ++i) {
        if (iterator->Next(found.put()) != S_OK) {
            return nullptr;
        }
    }
    return found;
}

void SimulatedRuntimeTest::advanceFrames(int card, std::uint32_t frames) {
    ASSERT_EQ(advanceFrames_(card, frames), 0);
}

void SimulatedRuntimeTest::settle() {
    ASSERT_EQ(advanceNanoseconds_(0), 0);
}

HRESULT CompletionRecorder::ScheduledFrameCompleted(IDeckLinkVideoFrame* frame,
                                                    BMDOutputFrameCompletionResult result) {
    if (onCompletion) {
        onCompletion();
    }
    std::lock_guard lock(mutex_);
    completed_.emplace_back(frame, result);
    return S_OK;
}

HRESULT CompletionRecorder::ScheduledPlaybackHasStopped() {
    if (onCompletion) {
        onCompletion();
    }
    std::lock_guard lock(mutex_);
    ++stopped_;
    return S_OK;
}

std::vector<CompletionRecorder::Completion> CompletionRecorder::completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

int CompletionRecorder::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

HRESULT QueryScript::query(REFIID iid, IUnknown* self, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    asked_.push_back(iid);
    for (const auto& [id, answer] : answers_) {
        if (id == iid) {
            if (answer.withObject) {
                self->AddRef();
                *object = self;
            }
            return answer.result;
        }
    }
    return E_NOINTERFACE;
}

HRESULT ScriptedDevice::GetModelName(BMDString* name) {
    *name = nullptr;
    return E_NOTIMPL;
}

HRESULT ScriptedDevice::GetDisplayName(BMDString* name) {
    *name = nullptr;
    return E_NOTIMPL;
}

HRESULT ScriptedFrame::GetTimecode(BMDTimecodeFormat, IDeckLinkTimecode** timecode) {
    *timecode = nullptr;
    return E_NOTIMPL;
}

HRESULT ScriptedFrame::GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) {
    *ancillary = nullptr;
    return E_NOTIMPL;
}

} // namespace decklink_test
