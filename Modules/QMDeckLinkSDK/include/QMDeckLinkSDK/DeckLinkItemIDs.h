#pragma once
// Identifiers of the items the runtime answers through GetFlag/GetInt/GetFloat/GetString: API
// information, profile attributes, configuration, status and per-frame metadata. Values only.

#include <QMDeckLinkSDK/DeckLinkTypes.h>

// IDeckLinkAPIInformation.
using BMDDeckLinkAPIInformationID = std::uint32_t;
// Signed 64-bit: major in bits 24-31, minor in 16-23, patch in 8-15.
inline constexpr BMDDeckLinkAPIInformationID BMDDeckLinkAPIVersion = qmFourCC("vers");

// IDeckLinkProfileAttributes.
using BMDDeckLinkAttributeID = std::uint32_t;
// Flags.
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsInputFormatDetection = qmFourCC("infd");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkHasReferenceInput = qmFourCC("hrin");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsHDRMetadata = qmFourCC("hdrm");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsColorspaceMetadata = qmFourCC("cmet");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsHighFrameRateTimecode = qmFourCC("HFRT");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsHANCInput = qmFourCC("dshi");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsRawHANCInput = qmFourCC("hrif");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsPsFDetection = qmFourCC("apsf");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSupportsIdleOutput = qmFourCC("idou");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkVANCRequires10BitYUVVideoFrames = qmFourCC("vioY");
// Integers.
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkMaximumAudioChannels = qmFourCC("mach");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkMaximumHANCInputWords = qmFourCC("mhiw");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkNumberOfSubDevices = qmFourCC("nsbd");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkSubDeviceIndex = qmFourCC("subi");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkPersistentID = qmFourCC("peid");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkDeviceGroupID = qmFourCC("dgid");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkTopologicalID = qmFourCC("toid");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkVideoOutputConnections = qmFourCC("vocn");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkVideoInputConnections = qmFourCC("vicn");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkAudioInputConnections = qmFourCC("aicn");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkVideoIOSupport = qmFourCC("vios");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkDuplex = qmFourCC("dupx");
// Strings.
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkDisplayName = qmFourCC("dspn");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkModelName = qmFourCC("mdln");
inline constexpr BMDDeckLinkAttributeID BMDDeckLinkDeviceHandle = qmFourCC("devh");

// IDeckLinkConfiguration.
using BMDDeckLinkConfigurationID = std::uint32_t;
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigVideoInputConnection = qmFourCC("vicn");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigAudioInputConnection = qmFourCC("aicn");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigVideoOutputConnection = qmFourCC("vocn");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigSDIOutputLinkConfiguration = qmFourCC("solc");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigOutput1080pAsPsF = qmFourCC("pfpr");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigCapture1080pAsPsF = qmFourCC("cfpr");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfig444SDIVideoOutput = qmFourCC("444o");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigSMPTELevelAOutput = qmFourCC("smta");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigRec2020Output = qmFourCC("rec2");
inline constexpr BMDDeckLinkConfigurationID bmdDeckLinkConfigOutputShowsLastFrame = qmFourCC("lafa");

// IDeckLinkStatus.
using BMDDeckLinkStatusID = std::uint32_t;
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusDetectedVideoInputMode = qmFourCC("dvim");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusDetectedVideoInputFormatFlags = qmFourCC("dvff");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusDetectedVideoInputColorspace = qmFourCC("dscl");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusDetectedSDRHDR = qmFourCC("dsdr");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusCurrentVideoInputMode = qmFourCC("cvim");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusCurrentVideoInputPixelFormat = qmFourCC("cvip");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusCurrentVideoInputFlags = qmFourCC("cvif");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusBusy = qmFourCC("busy");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusVideoInputSignalLocked = qmFourCC("visl");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusReferenceSignalLocked = qmFourCC("refl");
inline constexpr BMDDeckLinkStatusID bmdDeckLinkStatusReferenceSignalMode = qmFourCC("refm");

// IDeckLinkVideoFrameMetadataExtensions.
using BMDDeckLinkFrameMetadataID = std::uint32_t;
// Integer: a colour-space code ('r601', 'r709', '2020').
inline constexpr BMDDeckLinkFrameMetadataID bmdDeckLinkFrameMetadataColorspace = qmFourCC("cspc");
// Integer: 0 SDR, 1 traditional HDR, 2 PQ (ST 2084), 3 HLG.
inline constexpr BMDDeckLinkFrameMetadataID bmdDeckLinkFrameMetadataHDRElectroOpticalTransferFunc =
    qmFourCC("eotf");

using BMDColorspace = std::int64_t;
inline constexpr BMDColorspace bmdColorspaceRec601 = qmFourCC("r601");
inline constexpr BMDColorspace bmdColorspaceRec709 = qmFourCC("r709");
inline constexpr BMDColorspace bmdColorspaceRec2020 = qmFourCC("2020");
