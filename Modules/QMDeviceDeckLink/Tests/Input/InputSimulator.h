#pragma once
// The simulated DeckLink runtime loaded the way the engine loads a runtime, with one card's input
// running on the virtual clock and every frame handed to the test inside the capture callback.

#include "Runtime/DeckLinkRuntimeTestSupport.h"

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <atomic>
#include <functional>

namespace input_test {

class FrameCallback final : public decklink_test::TestObject<IDeckLinkInputCallback> {
public:
    explicit FrameCallback(std::function<void(IDeckLinkVideoInputFrame*)> onFrame)
        : onFrame_(std::move(onFrame)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents, IDeckLinkDisplayMode*,
                                    BMDDetectedVideoInputFormatFlags) override {
        return S_OK;
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket*) override;

private:
    std::function<void(IDeckLinkVideoInputFrame*)> onFrame_;
};

class InputSimulatorTest : public decklink_test::SimulatedRuntimeTest {
protected:
    void TearDown() override;
    // Starts card 0's input in the mode with format detection; frames reach onFrame on the capture
    // thread.
    void startInput(BMDDisplayMode mode, std::function<void(IDeckLinkVideoInputFrame*)> onFrame);
    // Delivers count frames of card 0 and returns once they were handled.
    void advance(std::uint32_t count) { advanceFrames(0, count); }

    com_ptr<IDeckLinkInput> input;
};

} // namespace input_test
