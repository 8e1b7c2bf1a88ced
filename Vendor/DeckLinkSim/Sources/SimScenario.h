#pragma once
// What the simulated runtime presents: its API version and interface revision, its clock, and its
// cards with their attributes, profiles, signal, timecode and faults. Read from JSON (the keys are
// listed in ARCHITECTURE.md and shown in Scenarios/); every key is optional.

#include <QMBase/QMExpected.h>
#include <QMDeckLinkSDK/DeckLinkTypes.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Which interface revision the runtime answers.
enum class SimInterfaceSet {
    current,  // 15.3: current input, output and ancillary packets
    v15_2,    // current input and output, 15.2 ancillary packets only
    v14_2_1,  // 14.2.1 input, output and frames, 15.2 ancillary packets only
};

struct SimConfigurationFault {
    HRESULT result = S_OK;
    std::uint32_t delayMicroseconds = 0;
};

struct SimCardScenario {
    std::string displayName;
    std::string modelName = "DeckLink Sim";
    std::int64_t persistentID = 0;
    std::int64_t topologicalID = 0;
    std::int64_t deviceGroupID = 0;
    std::int64_t subDeviceIndex = 0;
    std::int64_t videoIOSupport = bmdDeviceSupportsCapture | bmdDeviceSupportsPlayback;
    std::int64_t videoInputConnections = bmdVideoConnectionSDI;
    std::int64_t videoOutputConnections = bmdVideoConnectionSDI;
    std::int64_t audioInputConnections = bmdAudioConnectionEmbedded;
    std::int64_t maximumAudioChannels = 16;
    std::int64_t duplex = bmdDuplexFull;
    bool hasReferenceInput = true;
    bool referenceLocked = false;
    bool formatDetection = true;
    bool colorspaceMetadata = true;
    bool hdrMetadata = true;
    bool hancInput = true;
    bool highFrameRateTimecode = false;
    bool vanc10BitOnly = false;
    std::set<std::uint32_t> notImplementedAttributes;
    std::vector<BMDProfileID> profiles{bmdProfileOneSubDeviceFullDuplex, bmdProfileOneSubDeviceHalfDuplex};
    BMDProfileID activeProfile = bmdProfileOneSubDeviceFullDuplex;

    // The signal at the input.
    BMDDisplayMode signalMode = bmdModeHD1080p5994;
    BMDDetectedVideoInputFormatFlags signalFlags = bmdDetectedVideoInputYCbCr422 | bmdDetectedVideoInput10BitDepth;
    bool signalPresent = true;
    std::string colorimetry = "rec709"; // rec601, rec709, rec2020
    std::string transfer = "sdr";       // sdr, pq, hlg
    bool vpid = true;
    bool cameraRecording = false;
    std::string timecodeStart = "01:00:00:00";
    bool dropFrame = false;
    std::vector<BMDTimecodeFormat> timecodeFormats{bmdTimecodeRP188VITC1, bmdTimecodeRP188LTC, bmdTimecodeVITC};

    // Faults.
    std::int64_t unplugAfterFrames = -1;
    std::int64_t formatChangeAtFrame = -1;
    BMDDisplayMode formatChangeMode = 0; // 0: a null display mode
    BMDDetectedVideoInputFormatFlags formatChangeFlags = bmdDetectedVideoInputYCbCr422 | bmdDetectedVideoInput10BitDepth;
    bool audioOnly = false;
    bool invalidPacketTimes = false;
    std::set<BMDPixelFormat> refusedPixelFormats;
    std::map<std::string, SimConfigurationFault> configurationFaults; // by method name ("SetInt")
};

struct SimScenario {
    std::int64_t apiVersion = 0x0F030000;
    SimInterfaceSet interfaceSet = SimInterfaceSet::current;
    bool virtualClock = false;
    std::set<std::string> throwOn; // "Interface::Method"
    std::vector<SimCardScenario> cards;

    // Two cards, each with one 1080p59.94 SDI input and output, on the real-time clock.
    static SimScenario builtInDefault();
    static QMExpected<SimScenario, std::string> parse(std::string_view json);
    // The scenario of QM_DECKLINK_SIM_SCENARIO, or the built-in default (a broken file is reported on
    // standard error and the default used). QM_DECKLINK_SIM_CLOCK=virtual selects the virtual clock.
    static SimScenario fromEnvironment();
};
