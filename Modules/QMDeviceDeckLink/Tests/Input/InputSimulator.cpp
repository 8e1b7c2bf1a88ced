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

HRESULT FrameCallback::VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket*) {
    if (frame != nullptr) {
        onFrame_(frame);
    }
    return S_OK;
}

void InputSimulatorTest::TearDown() {
    if (input) {
        input->StopStreams();
        input->SetCallback(nullptr);
        input = nullptr;
    }
}

void InputSimulatorTest::startInput(BMDDisplayMode mode,
                                    std::function<void(IDeckLinkVideoInputFrame*)> onFrame) {
    auto card = device(0);
    ASSERT_TRUE(card);
    ASSERT_EQ(card.query(IID_IDeckLinkInput, input), S_OK);
    auto callback = com_ptr<FrameCallback>::adopt(new FrameCallback(std::move(onFrame)));
    ASSERT_EQ(input->SetCallback(callback.get()), S_OK);
    ASSERT_EQ(input->EnableVideoInput(mode, bmdFormat10BitYUV, bmdVideoInputEnableFormatDetection), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
}

} // namespace input_test
