#pragma once
// What the simulator tests share: the simulated runtime loaded the way the engine loads a runtime, its
// control functions looked up by name, and small recording callbacks.

#include <DeckLinkSim/DeckLinkSimControl.h>
#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>
#include <QMDeckLinkSDK/DeckLinkRuntime.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim_test {

// The simulator folder the build wrote the library into.
inline QMDeckLinkRuntimeSearch simulatorSearch() { return {{QM_DECKLINK_SIM_FOLDER}, false}; }

struct Control {
    decltype(&qm_decklink_sim_load_scenario) loadScenario = nullptr;
    decltype(&qm_decklink_sim_last_error) lastError = nullptr;
    decltype(&qm_decklink_sim_card_count) cardCount = nullptr;
    decltype(&qm_decklink_sim_advance_frames) advanceFrames = nullptr;
    decltype(&qm_decklink_sim_advance_nanoseconds) advanceNanoseconds = nullptr;
    decltype(&qm_decklink_sim_frames_delivered) framesDelivered = nullptr;
    decltype(&qm_decklink_sim_wait_for_notifications) waitForNotifications = nullptr;
    decltype(&qm_decklink_sim_unplug) unplug = nullptr;
    decltype(&qm_decklink_sim_plug) plug = nullptr;
    decltype(&qm_decklink_sim_change_input_format) changeInputFormat = nullptr;
    decltype(&qm_decklink_sim_set_signal_present) setSignalPresent = nullptr;
    decltype(&qm_decklink_sim_set_audio_only) setAudioOnly = nullptr;
    decltype(&qm_decklink_sim_set_invalid_packet_times) setInvalidPacketTimes = nullptr;
    decltype(&qm_decklink_sim_refuse_pixel_format) refusePixelFormat = nullptr;
    decltype(&qm_decklink_sim_set_camera_recording) setCameraRecording = nullptr;
    decltype(&qm_decklink_sim_set_configuration_fault) setConfigurationFault = nullptr;
    decltype(&qm_decklink_sim_post_preferences_changed) postPreferencesChanged = nullptr;
    decltype(&qm_decklink_sim_post_status_changed) postStatusChanged = nullptr;
    decltype(&qm_decklink_sim_change_profile) changeProfile = nullptr;
    decltype(&qm_decklink_sim_throw_on) throwOn = nullptr;
    decltype(&qm_decklink_sim_copy_call_log) copyCallLog = nullptr;
    decltype(&qm_decklink_sim_clear_call_log) clearCallLog = nullptr;

    std::string callLog() const {
        const std::size_t size = copyCallLog(nullptr, 0);
        std::string text(size + 4096, '\0');
        text.resize(std::min(copyCallLog(text.data(), text.size()), text.size()));
        return text;
    }
};

struct LogEntry {
    std::uint64_t sequence = 0;
    long thread = 0;
    std::string name;
    std::string arguments;
};

std::vector<LogEntry> parseCallLog(const std::string& text);
// The entries whose name contains part, in order.
std::vector<LogEntry> entriesNamed(const std::vector<LogEntry>& log, const std::string& part);

// A runtime loaded from the simulator folder with its world replaced by a scenario.
class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void loadScenario(const std::string& json);

    std::optional<QMDeckLinkRuntime> runtime;
    Control control;
};

// Reference counting for the tests' own callback objects.
template <typename Interface>
class TestObject : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~TestObject() = default;

private:
    std::atomic<ULONG> references_{1};
};

class DiscoveryRecorder final : public TestObject<IDeckLinkDeviceNotificationCallback> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT DeckLinkDeviceArrived(IDeckLink* deckLink) override;
    HRESULT DeckLinkDeviceRemoved(IDeckLink* deckLink) override;

    std::vector<com_ptr<IDeckLink>> arrived() const;
    std::vector<com_ptr<IDeckLink>> removed() const;

private:
    mutable std::mutex mutex_;
    std::vector<com_ptr<IDeckLink>> arrived_;
    std::vector<com_ptr<IDeckLink>> removed_;
};

// What one frame callback carried, read inside the callback.
struct FrameRecord {
    bool hasVideo = false;
    BMDFrameFlags flags = 0;
    long width = 0;
    long height = 0;
    BMDPixelFormat pixelFormat = 0;
    std::optional<std::uint64_t> counter; // from the picture's counter record
    std::string timecode;                 // 'rp18', empty when none
    BMDTimecodeFlags timecodeFlags = 0;
    std::string vitc;
    std::vector<std::vector<std::uint8_t>> vpid; // payloads of DID 0x41 SDID 0x01
    std::optional<std::uint8_t> recordFlag;      // byte 0 of DID 0x52 SDID 0x4D
    BMDAncillaryDataSpace vpidDataSpace = 0;
    HRESULT metadataQuery = E_FAIL;
    std::optional<std::int64_t> colorspace;
    std::optional<std::int64_t> eotf;
    BMDTimeValue streamTime = -1;
    bool hasAudio = false;
    long audioSampleFrames = 0;
    HRESULT packetTimeResult = E_FAIL;
    BMDTimeValue packetTime = -1;
    long thread = 0;
};

struct FormatChangeRecord {
    BMDVideoInputFormatChangedEvents events = 0;
    bool hasMode = false;
    BMDDisplayMode mode = 0;
    BMDDetectedVideoInputFormatFlags flags = 0;
};

class InputRecorder final : public TestObject<IDeckLinkInputCallback> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags flags) override;
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket* audio) override;

    // Called inside VideoInputFormatChanged (on the runtime's capture thread).
    std::function<void(IDeckLinkDisplayMode*, BMDDetectedVideoInputFormatFlags)> onFormatChange;

    std::vector<FrameRecord> frames() const;
    std::vector<FormatChangeRecord> formatChanges() const;

private:
    mutable std::mutex mutex_;
    std::vector<FrameRecord> frames_;
    std::vector<FormatChangeRecord> formatChanges_;
};

// Reads a frame the way the engine would (shared by the current and legacy recorders).
FrameRecord recordFrame(IUnknown* frame, IDeckLinkAudioInputPacket* audio);

// The device at position index of an iterator over the runtime.
com_ptr<IDeckLink> deviceAt(const QMDeckLinkRuntime& runtime, int index);

} // namespace sim_test
