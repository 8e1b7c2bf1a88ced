#pragma once
// Every interface ID the engine and the runtime exchange, in one place: the runtime's current interfaces,
// the older revisions that adapters and probes ask for, and the system's own private interfaces. An ID
// names one interface revision for ever: a changed method set gets a new ID. Values only.

#include <QMDeckLinkSDK/DeckLinkTypes.h>

inline constexpr CFUUIDBytes IID_IUnknown = qmDeckLinkIID("00000000-0000-0000-C000-000000000046");

// Current interfaces.
inline constexpr CFUUIDBytes IID_IDeckLinkInputCallback =
    qmDeckLinkIID("3A94F075-C37D-4BA8-BCC0-1D778C8F881B");
inline constexpr CFUUIDBytes IID_IDeckLinkNotificationCallback =
    qmDeckLinkIID("B002A1EC-070D-4288-8289-BD5D36E5FF0D");
inline constexpr CFUUIDBytes IID_IDeckLinkProfileCallback =
    qmDeckLinkIID("A4F9341E-97AA-4E04-8935-15F809898CEA");
inline constexpr CFUUIDBytes IID_IDeckLinkIterator = qmDeckLinkIID("5C16E2EF-B854-4A05-AEA7-321BF189457F");
inline constexpr CFUUIDBytes IID_IDeckLinkAPIInformation =
    qmDeckLinkIID("BBA5A6A3-C02A-4921-82E5-B3BF9853596A");
inline constexpr CFUUIDBytes IID_IDeckLinkDiscovery = qmDeckLinkIID("CF3A4AD6-6695-467D-AAFD-5A2F73F74B0F");
inline constexpr CFUUIDBytes IID_IDeckLinkDeviceNotificationCallback =
    qmDeckLinkIID("C64E3F99-6B8C-4E7E-8A7B-B93F108660BC");
inline constexpr CFUUIDBytes IID_IDeckLink = qmDeckLinkIID("F903084F-1A12-42F1-B63C-F11A4A186683");
inline constexpr CFUUIDBytes IID_IDeckLinkProfileAttributes =
    qmDeckLinkIID("B12A88E7-391B-4BB1-989B-8520E964F5AD");
inline constexpr CFUUIDBytes IID_IDeckLinkProfileManager =
    qmDeckLinkIID("1126A579-7DB6-4B92-A818-FC646B33188E");
inline constexpr CFUUIDBytes IID_IDeckLinkProfileIterator =
    qmDeckLinkIID("01D4F817-75E9-4F46-BD1C-A30C8CD4B8F9");
inline constexpr CFUUIDBytes IID_IDeckLinkProfile = qmDeckLinkIID("7D6E7EA0-9CAD-4521-8C62-8998486A013D");
inline constexpr CFUUIDBytes IID_IDeckLinkConfiguration =
    qmDeckLinkIID("4557B604-9834-49BF-A64F-C265F3076B04");
inline constexpr CFUUIDBytes IID_IDeckLinkStatus = qmDeckLinkIID("DDF95CDD-A713-4320-A0CB-128E8F81D0B9");
inline constexpr CFUUIDBytes IID_IDeckLinkNotification =
    qmDeckLinkIID("122DDB18-E2A4-4054-BF73-C808F8EA4954");
inline constexpr CFUUIDBytes IID_IDeckLinkDisplayModeIterator =
    qmDeckLinkIID("E6D80C5D-BF94-4668-A581-27728F4384D7");
inline constexpr CFUUIDBytes IID_IDeckLinkDisplayMode = qmDeckLinkIID("969AC65E-1D32-463D-8395-5C8CA35DE8B6");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoFrame = qmDeckLinkIID("C9E6DA99-3A69-428A-A9C1-3A13B991F228");
inline constexpr CFUUIDBytes IID_IDeckLinkMutableVideoFrame =
    qmDeckLinkIID("F540B1C0-8F19-4912-94BD-312F86EE4EC4");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoInputFrame =
    qmDeckLinkIID("206D36EA-9C6F-4414-837B-5344409B39AF");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoBuffer = qmDeckLinkIID("7418193F-5227-4F6C-8BF9-58E3A1E9A667");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoFrameAncillary =
    qmDeckLinkIID("A01DB86F-9C67-4B74-AE89-E14B8A340FDD");
inline constexpr CFUUIDBytes IID_IDeckLinkAudioInputPacket =
    qmDeckLinkIID("9E98F755-43AC-492F-85C4-3D69AC112320");
inline constexpr CFUUIDBytes IID_IDeckLinkTimecode = qmDeckLinkIID("6AD2814B-941C-4A75-BC02-DE51A8B0C6DE");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoFrameAncillaryPackets =
    qmDeckLinkIID("ECA922AE-EFA5-4630-88FA-1CD37E8F4F86");
inline constexpr CFUUIDBytes IID_IDeckLinkAncillaryPacketIterator =
    qmDeckLinkIID("B56A3F48-454D-43B2-93D1-E95D7EF86952");
inline constexpr CFUUIDBytes IID_IDeckLinkAncillaryPacket =
    qmDeckLinkIID("44999C6A-EBA9-4E54-95BE-B98838776451");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoFrameMetadataExtensions =
    qmDeckLinkIID("D3024CFF-873B-43B5-9D08-2E0F267423C7");
inline constexpr CFUUIDBytes IID_IDeckLinkInput = qmDeckLinkIID("267F7A76-A426-4CD4-8FAE-B614F1BA51EE");
inline constexpr CFUUIDBytes IID_IDeckLinkOutput = qmDeckLinkIID("584F7640-2A38-4A38-8BEA-4B3A831CE1CF");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoOutputCallback =
    qmDeckLinkIID("2CB728B9-6319-4D82-8E20-32FCD744D06A");
inline constexpr CFUUIDBytes IID_IDeckLinkAudioOutputCallback =
    qmDeckLinkIID("D2C4968D-F25F-4DF0-AB9E-CE8818E9FFE1");
inline constexpr CFUUIDBytes IID_IDeckLinkScreenPreviewCallback =
    qmDeckLinkIID("DBEFA890-CD98-4AC9-AED0-04290CAF5038");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoBufferAllocatorProvider =
    qmDeckLinkIID("788D7B04-BF34-4B7E-AE11-1B5309F218D8");

// Older revisions: 14.2.1 input/output and 15.2 ancillary packets (declared in DeckLinkLegacyInterfaces.h).
inline constexpr CFUUIDBytes IID_IDeckLinkVideoFrame_v14_2_1 =
    qmDeckLinkIID("7B07ED53-A9E6-4567-8B0F-161204AD2DD5");
inline constexpr CFUUIDBytes IID_IDeckLinkMutableVideoFrame_v14_2_1 =
    qmDeckLinkIID("32906E8B-0D38-470D-9091-3A440D2E44FA");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoInputFrame_v14_2_1 =
    qmDeckLinkIID("E5A0F49C-5CB0-46AF-B404-1A5A6229BE71");
inline constexpr CFUUIDBytes IID_IDeckLinkInputCallback_v14_2_1 =
    qmDeckLinkIID("EA2019F7-C998-4A7E-A67D-245124E9BE44");
inline constexpr CFUUIDBytes IID_IDeckLinkInput_v14_2_1 =
    qmDeckLinkIID("BDB15968-0D82-43F5-8C07-CF007058519F");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoOutputCallback_v14_2_1 =
    qmDeckLinkIID("ADFD3CF1-F3A7-4B82-9661-6BC67BF121FA");
inline constexpr CFUUIDBytes IID_IDeckLinkOutput_v14_2_1 =
    qmDeckLinkIID("108823C3-2FFE-4C2C-95A9-A47923C206AA");
inline constexpr CFUUIDBytes IID_IDeckLinkVideoFrameAncillaryPackets_v15_2 =
    qmDeckLinkIID("43ADB515-4E0A-49B2-874C-AEF762ADA8CE");
inline constexpr CFUUIDBytes IID_IDeckLinkAncillaryPacketIterator_v15_2 =
    qmDeckLinkIID("D3A532F4-6D74-4EB0-9B72-5DE0D92AA48F");
inline constexpr CFUUIDBytes IID_IDeckLinkAncillaryPacket_v15_2 =
    qmDeckLinkIID("AD127BD3-709F-4658-9219-8E1FF907F61E");

// Older revisions asked for only to name an installed runtime (no declarations).
inline constexpr CFUUIDBytes IID_IDeckLinkInput_v11_5_1 =
    qmDeckLinkIID("748B54C0-1E04-443E-9847-E1BFBD8AD6FD");
inline constexpr CFUUIDBytes IID_IDeckLinkOutput_v11_4 =
    qmDeckLinkIID("E6D9776C-4BE5-4C66-B113-B8011073FCB6");
inline constexpr CFUUIDBytes IID_IDeckLinkInput_v11_4 = qmDeckLinkIID("960124FA-4927-4286-A0A5-62B6CC568772");
inline constexpr CFUUIDBytes IID_IDeckLinkInput_v10_11 =
    qmDeckLinkIID("DBCE115C-0B11-43E7-9DF7-47221DF90754");
inline constexpr CFUUIDBytes IID_IDeckLinkConfiguration_v10_11 =
    qmDeckLinkIID("8E79A44B-3918-4CC4-850B-E4AB21E4034C");

// Pixel-buffer faces of an output and of a frame (DeckLinkInterfaces.h). The runtime on this platform
// has no such interfaces, so these IDs are assigned by the system, like the one below.
inline constexpr CFUUIDBytes IID_IDeckLinkMacOutput = qmDeckLinkIID("E63EDA39-FDB4-4971-8F40-2EEC5097997F");
inline constexpr CFUUIDBytes IID_IDeckLinkMacVideoBuffer =
    qmDeckLinkIID("82BEB88A-B3DF-4FE7-8FC2-5218EFBD2889");

// The system's own: how a legacy frame adapter hands back the frame it wraps.
inline constexpr CFUUIDBytes IID_QMLegacyVideoFrameBridge =
    qmDeckLinkIID("72010694-D273-4AEC-B8E3-A6F68C55C777");
