#pragma once
// The simulated DeckLink runtime loaded the way the engine loads a runtime, with one card's input
// running on the virtual clock and every frame handed to the test inside the capture callback.

#include <DeckLinkSim/DeckLinkSimControl.h>
#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace input_test {

class FrameCallback final : public IDeckLinkInputCallback {
public:
    explicit FrameCallback(std::function<void(IDeckLinkVideoInputFrame*)> onFrame)
        : onFrame_(std::move(onFrame)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents, IDeckLinkDisplayMode*,
                                    BMDDetectedVideoInputFormatFlags) override {
        return S_OK;
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket*) override;

private:
    ~FrameCallback() override = default;
    std::function<void(IDeckLinkVideoInputFrame*)> onFrame_;
    std::atomic<ULONG> references_{1};
};

class InputSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the simulated world (virtual clock) with the scenario's cards.
    void loadScenario(const std::string& json);
    // Starts card 0's input in the mode with format detection; frames reach onFrame on the capture
    // thread.
    void startInput(BMDDisplayMode mode, std::function<void(IDeckLinkVideoInputFrame*)> onFrame);
    // Delivers count frames of card 0 and returns once they were handled.
    void advance(std::uint32_t count);

    std::optional<QMDeckLinkRuntime> runtime;
    decltype(&qm_decklink_sim_load_scenario) simLoadScenario = nullptr;
    decltype(&qm_decklink_sim_last_error) simLastError = nullptr;
    decltype(&qm_decklink_sim_advance_frames) simAdvanceFrames = nullptr;
    decltype(&qm_decklink_sim_set_camera_recording) simSetCameraRecording = nullptr;
    decltype(&qm_decklink_sim_set_signal_present) simSetSignalPresent = nullptr;
    com_ptr<IDeckLinkInput> input;
};

} // namespace input_test
