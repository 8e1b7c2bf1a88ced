#include "Input/InputSimulator.h"

namespace input_test {

HRESULT FrameCallback::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkInputCallback) {
        AddRef();
        *object = static_cast<IDeckLinkInputCallback*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG FrameCallback::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT FrameCallback::VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket*) {
    if (frame != nullptr) {
        onFrame_(frame);
    }
    return S_OK;
}

void InputSimulatorTest::SetUp() {
    auto loaded = QMDeckLinkRuntime::load({{QM_DECKLINK_SIM_FOLDER}, false});
    ASSERT_TRUE(loaded) << loaded.error();
    runtime.emplace(std::move(loaded).value());
    const auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(runtime->symbol(name));
        ASSERT_NE(slot, nullptr) << name;
    };
    find(simLoadScenario, "qm_decklink_sim_load_scenario");
    find(simLastError, "qm_decklink_sim_last_error");
    find(simAdvanceFrames, "qm_decklink_sim_advance_frames");
    find(simSetCameraRecording, "qm_decklink_sim_set_camera_recording");
    find(simSetSignalPresent, "qm_decklink_sim_set_signal_present");
}

void InputSimulatorTest::TearDown() {
    if (input) {
        input->StopStreams();
        input->SetCallback(nullptr);
        input = nullptr;
    }
}

void InputSimulatorTest::loadScenario(const std::string& json) {
    ASSERT_EQ(simLoadScenario(json.c_str()), 0) << simLastError();
}

void InputSimulatorTest::startInput(BMDDisplayMode mode,
                                    std::function<void(IDeckLinkVideoInputFrame*)> onFrame) {
    auto iterator = runtime->createIterator();
    ASSERT_TRUE(iterator);
    com_ptr<IDeckLink> device;
    ASSERT_EQ(iterator->Next(device.put()), S_OK);
    ASSERT_EQ(device.query(IID_IDeckLinkInput, input), S_OK);
    auto callback = com_ptr<FrameCallback>::adopt(new FrameCallback(std::move(onFrame)));
    ASSERT_EQ(input->SetCallback(callback.get()), S_OK);
    ASSERT_EQ(input->EnableVideoInput(mode, bmdFormat10BitYUV, bmdVideoInputEnableFormatDetection), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
}

void InputSimulatorTest::advance(std::uint32_t count) {
    ASSERT_EQ(simAdvanceFrames(0, count), 0);
}

} // namespace input_test
