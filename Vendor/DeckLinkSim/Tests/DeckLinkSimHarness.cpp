#include "DeckLinkSimHarness.h"

#include <cstdlib>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

namespace sim_test {

std::vector<LogEntry> parseCallLog(const std::string& text) {
    std::vector<LogEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        LogEntry entry;
        std::istringstream fields(line);
        std::string sequence, thread;
        std::getline(fields, sequence, '\t');
        std::getline(fields, thread, '\t');
        std::getline(fields, entry.name, '\t');
        std::getline(fields, entry.arguments);
        entry.sequence = std::stoull(sequence);
        entry.thread = std::stol(thread);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<LogEntry> entriesNamed(const std::vector<LogEntry>& log, const std::string& part) {
    std::vector<LogEntry> found;
    for (const auto& entry : log) {
        if (entry.name.find(part) != std::string::npos) {
            found.push_back(entry);
        }
    }
    return found;
}

void SimulatorTest::SetUp() {
    auto loaded = QMDeckLinkRuntime::load(simulatorSearch());
    ASSERT_TRUE(loaded) << loaded.error();
    runtime.emplace(std::move(loaded).value());
    const auto find = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(runtime->symbol(name));
        ASSERT_NE(slot, nullptr) << name;
    };
    find(control.loadScenario, "qm_decklink_sim_load_scenario");
    find(control.lastError, "qm_decklink_sim_last_error");
    find(control.cardCount, "qm_decklink_sim_card_count");
    find(control.advanceFrames, "qm_decklink_sim_advance_frames");
    find(control.advanceNanoseconds, "qm_decklink_sim_advance_nanoseconds");
    find(control.framesDelivered, "qm_decklink_sim_frames_delivered");
    find(control.waitForNotifications, "qm_decklink_sim_wait_for_notifications");
    find(control.unplug, "qm_decklink_sim_unplug");
    find(control.plug, "qm_decklink_sim_plug");
    find(control.changeInputFormat, "qm_decklink_sim_change_input_format");
    find(control.setSignalPresent, "qm_decklink_sim_set_signal_present");
    find(control.setAudioOnly, "qm_decklink_sim_set_audio_only");
    find(control.setInvalidPacketTimes, "qm_decklink_sim_set_invalid_packet_times");
    find(control.refusePixelFormat, "qm_decklink_sim_refuse_pixel_format");
    find(control.setCameraRecording, "qm_decklink_sim_set_camera_recording");
    find(control.setConfigurationFault, "qm_decklink_sim_set_configuration_fault");
    find(control.postPreferencesChanged, "qm_decklink_sim_post_preferences_changed");
    find(control.postStatusChanged, "qm_decklink_sim_post_status_changed");
    find(control.changeProfile, "qm_decklink_sim_change_profile");
    find(control.throwOn, "qm_decklink_sim_throw_on");
    find(control.copyCallLog, "qm_decklink_sim_copy_call_log");
    find(control.clearCallLog, "qm_decklink_sim_clear_call_log");
}

void SimulatorTest::loadScenario(const std::string& json) {
    ASSERT_EQ(control.loadScenario(json.c_str()), 0) << control.lastError();
    control.clearCallLog();
}

HRESULT DiscoveryRecorder::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkDeviceNotificationCallback) {
        AddRef();
        *object = static_cast<IDeckLinkDeviceNotificationCallback*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT DiscoveryRecorder::DeckLinkDeviceArrived(IDeckLink* deckLink) {
    std::lock_guard lock(mutex_);
    arrived_.push_back(com_ptr<IDeckLink>::retain(deckLink));
    return S_OK;
}

HRESULT DiscoveryRecorder::DeckLinkDeviceRemoved(IDeckLink* deckLink) {
    std::lock_guard lock(mutex_);
    removed_.push_back(com_ptr<IDeckLink>::retain(deckLink));
    return S_OK;
}

std::vector<com_ptr<IDeckLink>> DiscoveryRecorder::arrived() const {
    std::lock_guard lock(mutex_);
    return arrived_;
}

std::vector<com_ptr<IDeckLink>> DiscoveryRecorder::removed() const {
    std::lock_guard lock(mutex_);
    return removed_;
}

namespace {

std::string timecodeText(IDeckLinkTimecode* timecode) {
    BMDString text = nullptr;
    if (timecode == nullptr || timecode->GetString(&text) != S_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    std::free(const_cast<char*>(text));
    return result;
}

template <typename Frame>
void readTimecodes(Frame& frame, FrameRecord& record) {
    IDeckLinkTimecode* timecode = nullptr;
    if (frame.GetTimecode(bmdTimecodeRP188Any, &timecode) == S_OK && timecode != nullptr) {
        record.timecode = timecodeText(timecode);
        record.timecodeFlags = timecode->GetFlags();
        timecode->Release();
    }
    timecode = nullptr;
    if (frame.GetTimecode(bmdTimecodeVITC, &timecode) == S_OK && timecode != nullptr) {
        record.vitc = timecodeText(timecode);
        timecode->Release();
    }
}

template <typename Packets, typename Iterator, typename Packet>
void readPackets(Packets& packets, FrameRecord& record) {
    Iterator* iterator = nullptr;
    if (packets.GetPacketIterator(&iterator) != S_OK || iterator == nullptr) {
        return;
    }
    Packet* packet = nullptr;
    while (iterator->Next(&packet) == S_OK && packet != nullptr) {
        const void* data = nullptr;
        std::uint32_t size = 0;
        packet->GetBytes(bmdAncillaryPacketFormatUInt8, &data, &size);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        if (packet->GetDID() == 0x41 && packet->GetSDID() == 0x01) {
            record.vpid.emplace_back(bytes, bytes + size);
            if constexpr (std::is_same_v<Packet, IDeckLinkAncillaryPacket>) {
                record.vpidDataSpace = packet->GetDataSpace();
            }
        }
        if (packet->GetDID() == 0x52 && packet->GetSDID() == 0x4D && size > 0) {
            record.recordFlag = bytes[0];
        }
        packet->Release();
        packet = nullptr;
    }
    iterator->Release();
}

void readCounter(const void* bytes, FrameRecord& record) {
    if (bytes == nullptr) {
        return;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    if (std::memcmp(first, "QMSF", 4) == 0) {
        std::uint64_t counter = 0;
        std::memcpy(&counter, first + 4, 8);
        record.counter = counter;
    }
}

} // namespace

FrameRecord recordFrame(IUnknown* frame, IDeckLinkAudioInputPacket* audio) {
    FrameRecord record;
    record.thread = static_cast<long>(syscall(SYS_gettid));
    if (frame != nullptr) {
        record.hasVideo = true;
        void* raw = nullptr;
        if (frame->QueryInterface(IID_IDeckLinkVideoInputFrame, &raw) == S_OK) {
            auto current = com_ptr<IDeckLinkVideoInputFrame>::adopt(static_cast<IDeckLinkVideoInputFrame*>(raw));
            record.flags = current->GetFlags();
            record.width = current->GetWidth();
            record.height = current->GetHeight();
            record.pixelFormat = current->GetPixelFormat();
            BMDTimeValue duration = 0;
            current->GetStreamTime(&record.streamTime, &duration, 60000);
            com_ptr<IDeckLinkVideoBuffer> buffer;
            if (current.query(IID_IDeckLinkVideoBuffer, buffer) == S_OK &&
                buffer->StartAccess(bmdBufferAccessRead) == S_OK) {
                void* bytes = nullptr;
                buffer->GetBytes(&bytes);
                readCounter(bytes, record);
                buffer->EndAccess(bmdBufferAccessRead);
            }
            readTimecodes(*current, record);
        } else if (frame->QueryInterface(IID_IDeckLinkVideoInputFrame_v14_2_1, &raw) == S_OK) {
            auto legacy = com_ptr<IDeckLinkVideoInputFrame_v14_2_1>::adopt(static_cast<IDeckLinkVideoInputFrame_v14_2_1*>(raw));
            record.flags = legacy->GetFlags();
            record.width = legacy->GetWidth();
            record.height = legacy->GetHeight();
            record.pixelFormat = legacy->GetPixelFormat();
            void* bytes = nullptr;
            legacy->GetBytes(&bytes);
            readCounter(bytes, record);
            readTimecodes(*legacy, record);
        }
        if (frame->QueryInterface(IID_IDeckLinkVideoFrameAncillaryPackets, &raw) == S_OK) {
            auto packets = com_ptr<IDeckLinkVideoFrameAncillaryPackets>::adopt(static_cast<IDeckLinkVideoFrameAncillaryPackets*>(raw));
            readPackets<IDeckLinkVideoFrameAncillaryPackets, IDeckLinkAncillaryPacketIterator, IDeckLinkAncillaryPacket>(
                *packets, record);
        } else if (frame->QueryInterface(IID_IDeckLinkVideoFrameAncillaryPackets_v15_2, &raw) == S_OK) {
            auto packets = com_ptr<IDeckLinkVideoFrameAncillaryPackets_v15_2>::adopt(
                static_cast<IDeckLinkVideoFrameAncillaryPackets_v15_2*>(raw));
            readPackets<IDeckLinkVideoFrameAncillaryPackets_v15_2, IDeckLinkAncillaryPacketIterator_v15_2,
                        IDeckLinkAncillaryPacket_v15_2>(*packets, record);
        }
        record.metadataQuery = frame->QueryInterface(IID_IDeckLinkVideoFrameMetadataExtensions, &raw);
        if (record.metadataQuery == S_OK) {
            auto metadata = com_ptr<IDeckLinkVideoFrameMetadataExtensions>::adopt(
                static_cast<IDeckLinkVideoFrameMetadataExtensions*>(raw));
            std::int64_t value = 0;
            if (metadata->GetInt(bmdDeckLinkFrameMetadataColorspace, &value) == S_OK) {
                record.colorspace = value;
            }
            if (metadata->GetInt(bmdDeckLinkFrameMetadataHDRElectroOpticalTransferFunc, &value) == S_OK) {
                record.eotf = value;
            }
        }
    }
    if (audio != nullptr) {
        record.hasAudio = true;
        record.audioSampleFrames = audio->GetSampleFrameCount();
        record.packetTimeResult = audio->GetPacketTime(&record.packetTime, 48000);
    }
    return record;
}

HRESULT InputRecorder::QueryInterface(REFIID iid, void** object) {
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

HRESULT InputRecorder::VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                               BMDDetectedVideoInputFormatFlags flags) {
    {
        std::lock_guard lock(mutex_);
        formatChanges_.push_back({events, mode != nullptr, mode != nullptr ? mode->GetDisplayMode() : 0, flags});
    }
    if (onFormatChange) {
        onFormatChange(mode, flags);
    }
    return S_OK;
}

HRESULT InputRecorder::VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket* audio) {
    FrameRecord record = recordFrame(frame, audio);
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(record));
    return S_OK;
}

std::vector<FrameRecord> InputRecorder::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<FormatChangeRecord> InputRecorder::formatChanges() const {
    std::lock_guard lock(mutex_);
    return formatChanges_;
}

com_ptr<IDeckLink> deviceAt(const QMDeckLinkRuntime& runtime, int index) {
    auto iterator = runtime.createIterator();
    if (!iterator) {
        return nullptr;
    }
    com_ptr<IDeckLink> device;
    for (int i = 0; i <= index; ++i) {
        if (iterator->Next(device.put()) != S_OK) {
            return nullptr;
        }
    }
    return device;
}

} // namespace sim_test
