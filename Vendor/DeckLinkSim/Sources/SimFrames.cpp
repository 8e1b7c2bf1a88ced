#include "SimFrames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

BMDString simCopyString(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

namespace {

bool isCurrent(SimInterfaceSet set) { return set == SimInterfaceSet::current; }
bool isLegacyFrames(SimInterfaceSet set) { return set == SimInterfaceSet::v14_2_1; }

} // namespace

// Display modes.

HRESULT SimDisplayMode::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkDisplayMode) {
        return answer(static_cast<IDeckLinkDisplayMode*>(this), object);
    }
    return E_NOINTERFACE;
}

HRESULT SimDisplayMode::GetName(BMDString* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = simCopyString(std::string(info_.name));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SimDisplayMode::GetFrameRate(BMDTimeValue* frameDuration, BMDTimeScale* timeScale) {
    if (frameDuration == nullptr || timeScale == nullptr) {
        return E_POINTER;
    }
    *frameDuration = info_.frameDuration;
    *timeScale = info_.timeScale;
    return S_OK;
}

HRESULT SimDisplayModeIterator::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkDisplayModeIterator) {
        return answer(static_cast<IDeckLinkDisplayModeIterator*>(this), object);
    }
    return E_NOINTERFACE;
}

HRESULT SimDisplayModeIterator::Next(IDeckLinkDisplayMode** mode) {
    if (mode == nullptr) {
        return E_POINTER;
    }
    *mode = nullptr;
    std::lock_guard lock(mutex_);
    const auto modes = simDisplayModes();
    if (next_ >= modes.size()) {
        return S_FALSE;
    }
    *mode = new (std::nothrow) SimDisplayMode(modes[next_++]);
    return *mode != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Timecode.

HRESULT SimTimecode::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkTimecode) {
        return answer(static_cast<IDeckLinkTimecode*>(this), object);
    }
    return E_NOINTERFACE;
}

BMDTimecodeBCD SimTimecode::GetBCD() {
    const auto bcd = [](unsigned value) { return ((value / 10) << 4) | (value % 10); };
    return (bcd(value_.hours) << 24) | (bcd(value_.minutes) << 16) | (bcd(value_.seconds) << 8) | bcd(value_.frames);
}

HRESULT SimTimecode::GetComponents(std::uint8_t* hours, std::uint8_t* minutes, std::uint8_t* seconds,
                                   std::uint8_t* frames) {
    if (hours == nullptr || minutes == nullptr || seconds == nullptr || frames == nullptr) {
        return E_POINTER;
    }
    *hours = value_.hours;
    *minutes = value_.minutes;
    *seconds = value_.seconds;
    *frames = value_.frames;
    return S_OK;
}

HRESULT SimTimecode::GetString(BMDString* timecode) {
    if (timecode == nullptr) {
        return E_POINTER;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u%c%02u", value_.hours, value_.minutes, value_.seconds,
                  (value_.flags & bmdTimecodeIsDropFrame) != 0 ? ';' : ':', value_.frames);
    *timecode = simCopyString(text);
    return *timecode != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SimTimecode::GetTimecodeUserBits(BMDTimecodeUserBits* userBits) {
    if (userBits == nullptr) {
        return E_POINTER;
    }
    *userBits = 0;
    return S_OK;
}

// Ancillary packets.

HRESULT SimAncillaryPacket::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown) {
        return answer(static_cast<IDeckLinkAncillaryPacket*>(this), object);
    }
    if (isCurrent(set_) && iid == IID_IDeckLinkAncillaryPacket) {
        return answer(static_cast<IDeckLinkAncillaryPacket*>(this), object);
    }
    if (!isCurrent(set_) && iid == IID_IDeckLinkAncillaryPacket_v15_2) {
        return answer(static_cast<IDeckLinkAncillaryPacket_v15_2*>(this), object);
    }
    return E_NOINTERFACE;
}

HRESULT SimAncillaryPacket::GetBytes(BMDAncillaryPacketFormat format, const void** data, std::uint32_t* size) {
    if (format != bmdAncillaryPacketFormatUInt8) {
        return E_NOTIMPL;
    }
    if (data != nullptr) {
        *data = data_->bytes.data();
    }
    if (size != nullptr) {
        *size = static_cast<std::uint32_t>(data_->bytes.size());
    }
    return S_OK;
}

HRESULT SimAncillaryPacketIterator::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown) {
        return answer(static_cast<IDeckLinkAncillaryPacketIterator*>(this), object);
    }
    if (isCurrent(set_) && iid == IID_IDeckLinkAncillaryPacketIterator) {
        return answer(static_cast<IDeckLinkAncillaryPacketIterator*>(this), object);
    }
    if (!isCurrent(set_) && iid == IID_IDeckLinkAncillaryPacketIterator_v15_2) {
        return answer(static_cast<IDeckLinkAncillaryPacketIterator_v15_2*>(this), object);
    }
    return E_NOINTERFACE;
}

SimAncillaryPacket* SimAncillaryPacketIterator::take() {
    std::lock_guard lock(mutex_);
    if (next_ >= packets_.size()) {
        return nullptr;
    }
    return new (std::nothrow) SimAncillaryPacket(packets_[next_++], set_);
}

HRESULT SimAncillaryPacketIterator::Next(IDeckLinkAncillaryPacket** packet) {
    if (packet == nullptr) {
        return E_POINTER;
    }
    *packet = take();
    return *packet != nullptr ? S_OK : S_FALSE;
}

HRESULT SimAncillaryPacketIterator::Next(IDeckLinkAncillaryPacket_v15_2** packet) {
    if (packet == nullptr) {
        return E_POINTER;
    }
    *packet = take();
    return *packet != nullptr ? S_OK : S_FALSE;
}

// Video frames.

HRESULT SimVideoFrame::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    const SimInterfaceSet set = content_.set;
    if (iid == IID_IUnknown) {
        return answer(static_cast<IDeckLinkVideoInputFrame*>(this), object);
    }
    if (!isLegacyFrames(set)) {
        if (iid == IID_IDeckLinkVideoFrame) {
            return mutable_ ? answer(static_cast<IDeckLinkVideoFrame*>(static_cast<IDeckLinkMutableVideoFrame*>(this)),
                                     object)
                            : answer(static_cast<IDeckLinkVideoFrame*>(static_cast<IDeckLinkVideoInputFrame*>(this)),
                                     object);
        }
        if (!mutable_ && iid == IID_IDeckLinkVideoInputFrame) {
            return answer(static_cast<IDeckLinkVideoInputFrame*>(this), object);
        }
        if (mutable_ && iid == IID_IDeckLinkMutableVideoFrame) {
            return answer(static_cast<IDeckLinkMutableVideoFrame*>(this), object);
        }
        if (iid == IID_IDeckLinkVideoBuffer) {
            return answer(static_cast<IDeckLinkVideoBuffer*>(this), object);
        }
    } else {
        if (iid == IID_IDeckLinkVideoFrame_v14_2_1) {
            return mutable_ ? answer(static_cast<IDeckLinkVideoFrame_v14_2_1*>(
                                         static_cast<IDeckLinkMutableVideoFrame_v14_2_1*>(this)),
                                     object)
                            : answer(static_cast<IDeckLinkVideoFrame_v14_2_1*>(
                                         static_cast<IDeckLinkVideoInputFrame_v14_2_1*>(this)),
                                     object);
        }
        if (!mutable_ && iid == IID_IDeckLinkVideoInputFrame_v14_2_1) {
            return answer(static_cast<IDeckLinkVideoInputFrame_v14_2_1*>(this), object);
        }
        if (mutable_ && iid == IID_IDeckLinkMutableVideoFrame_v14_2_1) {
            return answer(static_cast<IDeckLinkMutableVideoFrame_v14_2_1*>(this), object);
        }
    }
    if (isCurrent(set) && iid == IID_IDeckLinkVideoFrameAncillaryPackets) {
        return answer(static_cast<IDeckLinkVideoFrameAncillaryPackets*>(this), object);
    }
    if (!isCurrent(set) && iid == IID_IDeckLinkVideoFrameAncillaryPackets_v15_2) {
        return answer(static_cast<IDeckLinkVideoFrameAncillaryPackets_v15_2*>(this), object);
    }
    if (content_.metadataExtensions && iid == IID_IDeckLinkVideoFrameMetadataExtensions) {
        return answer(static_cast<IDeckLinkVideoFrameMetadataExtensions*>(this), object);
    }
    return E_NOINTERFACE;
}

BMDFrameFlags SimVideoFrame::GetFlags() {
    std::lock_guard lock(mutex_);
    return content_.flags;
}

HRESULT SimVideoFrame::GetBytes(void** buffer) {
    if (buffer == nullptr) {
        return E_POINTER;
    }
    *buffer = content_.pixels.data();
    return S_OK;
}

HRESULT SimVideoFrame::GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) {
    if (timecode == nullptr) {
        return E_POINTER;
    }
    *timecode = nullptr;
    std::lock_guard lock(mutex_);
    auto found = content_.timecodes.find(format);
    if (found == content_.timecodes.end() && format == bmdTimecodeRP188Any) {
        // Any RP188 slot: the first one the frame carries.
        for (const BMDTimecodeFormat slot : {bmdTimecodeRP188VITC1, bmdTimecodeRP188VITC2, bmdTimecodeRP188LTC,
                                             bmdTimecodeRP188HighFrameRate}) {
            if ((found = content_.timecodes.find(slot)) != content_.timecodes.end()) {
                break;
            }
        }
    }
    if (found == content_.timecodes.end()) {
        return S_FALSE;
    }
    *timecode = new (std::nothrow) SimTimecode(found->second);
    return *timecode != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SimVideoFrame::GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) {
    if (ancillary == nullptr) {
        return E_POINTER;
    }
    *ancillary = nullptr;
    return E_NOTIMPL; // raw blanking lines are not simulated; packets carry the ancillary data
}

HRESULT SimVideoFrame::GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration, BMDTimeScale timeScale) {
    if (frameTime == nullptr || frameDuration == nullptr) {
        return E_POINTER;
    }
    if (timeScale <= 0 || mutable_) {
        return E_INVALIDARG;
    }
    *frameTime = static_cast<BMDTimeValue>(static_cast<SimInt128>(content_.streamTime) * timeScale / content_.timeScale);
    *frameDuration =
        static_cast<BMDTimeValue>(static_cast<SimInt128>(content_.frameDuration) * timeScale / content_.timeScale);
    return S_OK;
}

HRESULT SimVideoFrame::GetHardwareReferenceTimestamp(BMDTimeScale timeScale, BMDTimeValue* frameTime,
                                                     BMDTimeValue* frameDuration) {
    if (frameTime == nullptr || frameDuration == nullptr) {
        return E_POINTER;
    }
    if (timeScale <= 0 || mutable_) {
        return E_INVALIDARG;
    }
    *frameTime = static_cast<BMDTimeValue>(static_cast<SimInt128>(content_.hardwareNanoseconds) * timeScale /
                                           1'000'000'000);
    *frameDuration =
        static_cast<BMDTimeValue>(static_cast<SimInt128>(content_.frameDuration) * timeScale / content_.timeScale);
    return S_OK;
}

HRESULT SimVideoFrame::SetFlags(BMDFrameFlags flags) {
    std::lock_guard lock(mutex_);
    content_.flags = flags;
    return S_OK;
}

HRESULT SimVideoFrame::SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) {
    if (timecode == nullptr) {
        return E_POINTER;
    }
    SimTimecodeValue value;
    if (const HRESULT result = timecode->GetComponents(&value.hours, &value.minutes, &value.seconds, &value.frames);
        result != S_OK) {
        return result;
    }
    value.flags = timecode->GetFlags();
    std::lock_guard lock(mutex_);
    content_.timecodes[format] = value;
    return S_OK;
}

HRESULT SimVideoFrame::SetTimecodeFromComponents(BMDTimecodeFormat format, std::uint8_t hours, std::uint8_t minutes,
                                                 std::uint8_t seconds, std::uint8_t frames, BMDTimecodeFlags flags) {
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return E_INVALIDARG;
    }
    std::lock_guard lock(mutex_);
    content_.timecodes[format] = {hours, minutes, seconds, frames, flags};
    return S_OK;
}

HRESULT SimVideoFrame::SetAncillaryData(IDeckLinkVideoFrameAncillary*) { return E_NOTIMPL; }

HRESULT SimVideoFrame::SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits) {
    std::lock_guard lock(mutex_);
    return content_.timecodes.count(format) != 0 ? S_OK : E_FAIL;
}

HRESULT SimVideoFrame::SetInterfaceProvider(REFIID, IUnknown*) { return E_NOTIMPL; }

HRESULT SimVideoFrame::StartAccess(BMDBufferAccessFlags flags) {
    if ((flags & bmdBufferAccessReadAndWrite) == 0) {
        return E_INVALIDARG;
    }
    return (flags & bmdBufferAccessWrite) != 0 && !mutable_ ? E_ACCESSDENIED : S_OK;
}

HRESULT SimVideoFrame::EndAccess(BMDBufferAccessFlags flags) {
    return (flags & bmdBufferAccessReadAndWrite) != 0 ? S_OK : E_INVALIDARG;
}

HRESULT SimVideoFrame::GetPacketIterator(IDeckLinkAncillaryPacketIterator** iterator) {
    if (iterator == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    *iterator = new (std::nothrow) SimAncillaryPacketIterator(content_.packets, content_.set);
    return *iterator != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SimVideoFrame::GetPacketIterator(IDeckLinkAncillaryPacketIterator_v15_2** iterator) {
    if (iterator == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    *iterator = new (std::nothrow) SimAncillaryPacketIterator(content_.packets, content_.set);
    return *iterator != nullptr ? S_OK : E_OUTOFMEMORY;
}

SimAncillaryPacket* SimVideoFrame::firstPacket(std::uint8_t did, std::uint8_t sdid) {
    std::lock_guard lock(mutex_);
    for (const auto& packet : content_.packets) {
        if (packet->did == did && packet->sdid == sdid) {
            return new (std::nothrow) SimAncillaryPacket(packet, content_.set);
        }
    }
    return nullptr;
}

HRESULT SimVideoFrame::GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid, IDeckLinkAncillaryPacket** packet) {
    if (packet == nullptr) {
        return E_POINTER;
    }
    *packet = firstPacket(did, sdid);
    return *packet != nullptr ? S_OK : S_FALSE;
}

HRESULT SimVideoFrame::GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid,
                                          IDeckLinkAncillaryPacket_v15_2** packet) {
    if (packet == nullptr) {
        return E_POINTER;
    }
    *packet = firstPacket(did, sdid);
    return *packet != nullptr ? S_OK : S_FALSE;
}

namespace {

// Both packet revisions have the same getters; the current one adds the data space.
template <typename Packet>
std::shared_ptr<const SimPacketData> copyPacket(Packet& packet) {
    auto data = std::make_shared<SimPacketData>();
    data->did = packet.GetDID();
    data->sdid = packet.GetSDID();
    data->line = packet.GetLineNumber();
    data->streamIndex = packet.GetDataStreamIndex();
    if constexpr (std::is_same_v<Packet, IDeckLinkAncillaryPacket>) {
        data->dataSpace = packet.GetDataSpace();
    }
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    if (packet.GetBytes(bmdAncillaryPacketFormatUInt8, &bytes, &size) == S_OK && bytes != nullptr) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        data->bytes.assign(first, first + size);
    }
    return data;
}

template <typename Packet>
HRESULT attach(std::mutex& mutex, SimFrameContent& content, bool mutableFrame, Packet* packet) {
    if (packet == nullptr) {
        return E_POINTER;
    }
    if (!mutableFrame) {
        return E_ACCESSDENIED;
    }
    auto data = copyPacket(*packet);
    std::lock_guard lock(mutex);
    content.packets.push_back(std::move(data));
    return S_OK;
}

template <typename Packet>
HRESULT detach(std::mutex& mutex, SimFrameContent& content, Packet* packet) {
    if (packet == nullptr) {
        return E_POINTER;
    }
    const std::uint8_t did = packet->GetDID();
    const std::uint8_t sdid = packet->GetSDID();
    std::lock_guard lock(mutex);
    for (auto it = content.packets.begin(); it != content.packets.end(); ++it) {
        if ((*it)->did == did && (*it)->sdid == sdid) {
            content.packets.erase(it);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

} // namespace

HRESULT SimVideoFrame::AttachPacket(IDeckLinkAncillaryPacket* packet) {
    return attach(mutex_, content_, mutable_, packet);
}
HRESULT SimVideoFrame::AttachPacket(IDeckLinkAncillaryPacket_v15_2* packet) {
    return attach(mutex_, content_, mutable_, packet);
}
HRESULT SimVideoFrame::DetachPacket(IDeckLinkAncillaryPacket* packet) { return detach(mutex_, content_, packet); }
HRESULT SimVideoFrame::DetachPacket(IDeckLinkAncillaryPacket_v15_2* packet) {
    return detach(mutex_, content_, packet);
}

HRESULT SimVideoFrame::DetachAllPackets() {
    std::lock_guard lock(mutex_);
    content_.packets.clear();
    return S_OK;
}

HRESULT SimVideoFrame::GetInt(BMDDeckLinkFrameMetadataID id, std::int64_t* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    if (id == bmdDeckLinkFrameMetadataColorspace && content_.colorspace) {
        *value = *content_.colorspace;
        return S_OK;
    }
    if (id == bmdDeckLinkFrameMetadataHDRElectroOpticalTransferFunc && content_.eotf) {
        *value = *content_.eotf;
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT SimVideoFrame::GetFloat(BMDDeckLinkFrameMetadataID, double* value) {
    return value == nullptr ? E_POINTER : E_INVALIDARG;
}
HRESULT SimVideoFrame::GetFlag(BMDDeckLinkFrameMetadataID, bool* value) {
    return value == nullptr ? E_POINTER : E_INVALIDARG;
}
HRESULT SimVideoFrame::GetString(BMDDeckLinkFrameMetadataID, BMDString* value) {
    return value == nullptr ? E_POINTER : E_INVALIDARG;
}
HRESULT SimVideoFrame::GetBytes(BMDDeckLinkFrameMetadataID, void*, std::uint32_t* size) {
    return size == nullptr ? E_POINTER : E_INVALIDARG;
}

// Audio.

HRESULT SimAudioPacket::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkAudioInputPacket) {
        return answer(static_cast<IDeckLinkAudioInputPacket*>(this), object);
    }
    return E_NOINTERFACE;
}

HRESULT SimAudioPacket::GetBytes(void** buffer) {
    if (buffer == nullptr) {
        return E_POINTER;
    }
    *buffer = samples_.data();
    return S_OK;
}

HRESULT SimAudioPacket::GetPacketTime(BMDTimeValue* packetTime, BMDTimeScale timeScale) {
    if (packetTime == nullptr) {
        return E_POINTER;
    }
    if (invalidTime_) {
        *packetTime = -1;
        return E_FAIL;
    }
    if (timeScale <= 0) {
        return E_INVALIDARG;
    }
    *packetTime = static_cast<BMDTimeValue>(static_cast<SimInt128>(firstSample_) * timeScale / 48000);
    return S_OK;
}
