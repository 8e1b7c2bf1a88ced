#pragma once
// One capture input: a DeckLink or AJA input, an NDI receiver, a USB (UVC) camera or a file-backed
// mock source. One record carries both what the operator set for the input (formats, audio,
// triggers, colour, compositing, overlays, clip metadata) and what the system currently knows about
// it at run time (signal, timecode, levels, recording timing, counters, observed ancillary data).
//
// A plain value of 180 fields in a fixed order. Create it with designated initialisers in that
// order: `id`, `deviceName`, `backend` and `displayName` must be given (leaving one out does not
// compile); every other field takes the default written beside it. Creation stores every value
// unchanged, except that `automaticSignalFallback` is stored as its automatic fallback value; it does
// not apply the backend rules of `audioPhaseInvert` and `signalInterpretation`. Those three fields
// can afterwards be changed only through their setters, which run their rules.
//
// Fields marked "live" exist only in memory; the others are "saved" (through the saved source form).
// Equality covers all 180 fields in declaration order, live ones included, and stops at the first
// difference; hashing feeds all 180 fields in the same order, through the field list (forEachField).
//
// Copies are independent; nothing refers back to an owner. The record has no synchronisation of its
// own: the view model owns and changes it on the main thread; other threads receive copies.

#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMMediaTypes/SourceBackend.h>
#include <QMSettings/Audio/AudioChannelCountOption.h>
#include <QMSettings/Audio/AudioChannelMap.h>
#include <QMSettings/Audio/AudioClockDriftReceipt.h>
#include <QMSettings/Audio/AudioMonitorMode.h>
#include <QMSettings/Audio/AudioSampleBits.h>
#include <QMSettings/Audio/CaptureAnalogAudioConnector.h>
#include <QMSettings/Audio/CaptureAudioInputSource.h>
#include <QMSettings/Capture/AJACaptureLinkState.h>
#include <QMSettings/Capture/AncPacketSummary.h>
#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <QMSettings/Capture/DeckLinkCaptureFormatState.h>
#include <QMSettings/Capture/DeviceIOState.h>
#include <QMSettings/Capture/PixelFormatMode.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatState.h>
#include <QMSettings/Capture/VPIDObservationSummary.h>
#include <QMSettings/Capture/VideoFormatMode.h>
#include <QMSettings/Look/ACESLiveMonitoringConfiguration.h>
#include <QMSettings/Look/AdvancedColorRuntimeState.h>
#include <QMSettings/Look/CDLGradeFields.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <QMSettings/Look/CameraInputColorSpace.h>
#include <QMSettings/Look/SignalInterpretation.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/CameraHUDOCRLayoutInputs.h>
#include <QMSettings/Recording/CameraRecordTransportReceipt.h>
#include <QMSettings/Recording/HUDRecROIRect.h>
#include <QMSettings/Recording/HUDRecSettingValues.h>
#include <QMSettings/Recording/RecordFlagEvidence.h>
#include <QMSettings/Recording/RecordFlagOutageResume.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <QMSettings/Source/SourceRuleBoundValue.h>
#include <QMSettings/Source/TimecodeSource.h>
#include <QMSettings/Take/ChapterMarker.h>
#include <QMSettings/Take/ClipMetadata.h>
#include <QMSettings/Viewer/CompositeFields.h>
#include <QMSettings/Viewer/OverlayFraming.h>
#include <QMSettings/Viewer/QMObjectCutoutSettings.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Creating a record stores the automatic signal fallback as its fallback value (never auto).
struct SourceAutomaticFallbackOnCreation {
    static constexpr SignalInterpretation apply(SignalInterpretation value) {
        return value.automaticFallbackValue();
    }
};

struct Source {
    // The bits of compositeMode: the active composite stages (0 is off). A value other than 0, 1, 2
    // or 4 is a combination of stages, shown as mixed.
    struct CompositeModeBit {
        static constexpr std::int64_t mix = 1;
        static constexpr std::int64_t wipe = 2;
        static constexpr std::int64_t difference = 4;
    };
    // The bits of monitorAssistMode: the active monitoring aids (0 is off); any combination may be on.
    struct MonitorAssistBit {
        static constexpr std::int64_t falseColor = 1;
        static constexpr std::int64_t zebra = 2;
        static constexpr std::int64_t peaking = 4;
    };

    // How long after the last timecode the timecode still counts as fresh, in seconds.
    static constexpr double timecodeStaleAfterSeconds = 3.0;
    // How long the audio must have been silent before the source warns, in seconds.
    static constexpr double audioSilenceWarningSeconds = 3.0;
    static constexpr std::string_view defaultCaptureFormatStatusKey = "settings.capture_format.loading";
    static constexpr std::string_view noTimecodeText = "--:--:--:--";

    // ---- Identity and device ----

    // 1. The runtime device identifier of the input; its high bits tell the backend, bit 61 marks a
    // mock source. The record's identity: source lists are keyed and diffed by it.
    std::int64_t id;
    // 2. The device's own name.
    std::string deviceName;
    // 3. The capture backend of the input.
    SourceBackend backend;
    // 4. The name shown for the source.
    std::string displayName;
    // 5. The device's stable unique identifier, matching a saved source to a live device.
    std::string deviceUID{};
    // 6. The operator's name for recordings of this source; empty while unset.
    std::string recordingName{};
    // 7. The slate and camera metadata of the source's next take.
    ClipMetadata metadata{};
    // 8. Live. Whether capture is turned on; recording is refused while it is off.
    bool isEnabled = false;
    // 9. The recording destinations (by destination id) this source records to.
    std::set<QMUUID> destinationIDs{};

    // ---- Capture format ----

    // 10. Requested video format.
    VideoFormatMode videoFormat = VideoFormatMode::autoDetect;
    // 11. Live. The input format last observed, as display text; empty while none has been
    // observed. Also the format signature of the HUD layout inputs.
    std::string observedInputFormatForDisplay{};
    // 12. Live. The pixel format last observed, as display text.
    std::string observedPixelFormatForDisplay{};
    // 13. Requested capture pixel format.
    PixelFormatMode pixelFormat = PixelFormatMode::yuv10bit;
    // 14. Live. Whether the device has an HDMI input.
    bool hasHDMIInput = false;
    // 15. Preferred DeckLink input connector code (one bit per connector); 0 while none was chosen.
    std::int64_t inputConnectionPref = 0;
    // 16. Requested UVC capture format.
    UVCCaptureFormatSelection uvcCaptureFormatSelection = UVCCaptureFormatSelection::auto_();
    // 17. Live. The formats and audio facts the UVC device reported.
    std::optional<UVCCaptureFormatState> uvcCaptureFormatState{};
    // 18. Requested input format of a DeckLink or AJA input.
    CaptureInputFormatSelection captureFormatSelection = CaptureInputFormatSelection::auto_();
    // 19. Requested AJA link arrangement: 0 single link, 1 quad two-sample interleave, 2 quad square.
    std::int64_t ajaCaptureLinkArrangement = 0;
    // 20. Live. The AJA link arrangements in force and supported.
    std::optional<AJACaptureLinkState> ajaCaptureLinkState{};
    // 21. Live. The DeckLink formats in force and supported.
    std::optional<DeckLinkCaptureFormatState> deckLinkCaptureFormatState{};
    // 22. Live. The connector codes the DeckLink device offers.
    std::vector<std::int64_t> deckLinkCaptureConnectors{};
    // 23. Live. A format or input change was requested and is not yet confirmed.
    bool captureFormatMutationPending = false;
    // 24. Live. The last input change failed.
    bool captureInputMutationFailed = false;
    // 25. Live. Localisation key of the capture-format status line.
    std::string captureFormatStatusKey{defaultCaptureFormatStatusKey};

    // ---- Audio and timecode ----

    // 26. Requested audio input of the device.
    CaptureAudioInputSource captureAudioInputSource = CaptureAudioInputSource::embedded;
    // 27. Live. The audio input actually in effect.
    CaptureAudioInputSource captureAudioInputEffectiveSource = CaptureAudioInputSource::embedded;
    // 28. Live. Number of analog audio channels the device reports.
    std::int64_t analogAudioInputChannelCount = 0;
    // 29. Live. The analog audio connector the device reports.
    CaptureAnalogAudioConnector analogAudioInputConnector = CaptureAnalogAudioConnector::unavailable;
    // 30. Requested sample width.
    AudioSampleBits audioBits = AudioSampleBits::bits24;
    // 31. Requested number of audio channels.
    AudioChannelCountOption audioChannels = AudioChannelCountOption::mono;
    // 32. Audio delay in video frames.
    std::int64_t audioDelayFrames = 0;
    // 33. Unique identifier of an external audio input device for this source; empty for none.
    std::string externalAudioDeviceUID{};
    // 34. Where the source's timecode comes from.
    TimecodeSource timecodeSource = TimecodeSource::videoCardEmbedded;

    // ---- Recording trigger, record flag and HUD record region ----

    // 35. What starts recording automatically.
    AutoRecordTriggerMode autoRecordTriggerMode = AutoRecordTriggerMode::recordFlag;
    // 36. How the camera shows its REC state on its monitor output, for HUD reading.
    HUDRecDisplayStyle hudRecDisplayStyle = HUDRecDisplayStyle::text;
    // 37. Whether the HUD record region is learned from the picture or set by hand.
    HUDRecROIMode hudRecROIMode = HUDRecROIMode::learned;
    // 38-41. Insets of the HUD record region from the picture's edges, fractions of its width (left,
    // right) and height (top, bottom); -1 marks "not set", as does any value out of range.
    double hudRecROILeft = -1.0;
    double hudRecROIRight = -1.0;
    double hudRecROITop = -1.0;
    double hudRecROIBottom = -1.0;
    // 42. The raster signature under which the region was locked; empty while none is locked.
    std::string hudRecROILockedSignature{};
    // 43. How the SDI record flag is read.
    RecordFlagPreset recordFlagPreset = RecordFlagPreset::auto_;
    // 44. Bit mask applied to the record flag when the preset is customMask.
    std::uint32_t customRecordFlagMask = 8;
    // 45. Stop the take at once when the camera stops.
    bool autoRecordStopImmediately = false;
    // 46. Delay between the camera stopping and the take stopping, as stored; see
    // cameraFollowStopDelaySeconds() for the delay in force.
    double autoRecordStopDelaySeconds = 1.25;
    // 47. What a dropout of record-flag packets during a take does.
    RecordFlagPacketDropoutPolicy recordFlagPacketDropoutPolicy = RecordFlagPacketDropoutPolicy::graceWindow;
    // 48. What happens when the record flag returns after an outage.
    RecordFlagOutageResumePolicy recordFlagOutageResumePolicy = RecordFlagOutageResumePolicy::notifyOnly;
    // 49. Routing of input channels, with gains, to the recorded channels.
    std::vector<AudioChannelMap> audioChannelMap = AudioChannelMap::monoDefault();
    // 50. Length of the pre-record buffer in whole seconds; 0 switches it off.
    std::int64_t preRecordSeconds = 0;

    // ---- Live state (all live) ----

    // 51. Device I/O state as the engine reports it; fileIORunning while a take is being written.
    DeviceIOState state = DeviceIOState::idle;
    // 52. Whether the input currently has a signal.
    bool hasSignal = false;
    // 53. The latest timecode as display text.
    std::string timecode{noTimecodeText};
    // 54. Whether the camera's record flag currently reads active.
    bool isRecordFlagActive = false;
    // 55. Evidence that came with the last record-flag edge.
    std::optional<RecordFlagEdgeEvidence> recordFlagEdgeEvidence{};
    // 56. The polled record-flag evidence state.
    std::optional<RecordFlagEvidenceState> recordFlagEvidenceState{};
    // 57. Generation of the record-flag evidence last applied.
    std::uint64_t recordFlagEvidenceGeneration = 0;

    // 58. Whether the record flag is read from the input at all.
    bool isRecordFlagEnabled = true;
    // 59. Invert the audio polarity. Held false on backends that cannot invert: set it with
    // setAudioPhaseInvert.
    SourceRuleBoundValue<bool> audioPhaseInvert = false;
    // 60. Live. Whether the source's input is currently available.
    bool isAvailable = true;
    // 61-63. The monitoring flags; together they encode one AudioMonitorMode.
    bool muted = true;
    bool audioRecOnly = false;
    bool audioStbyOnly = false;

    // ---- Input colour interpretation ----

    // 64. The camera log encoding the input carries.
    CameraInputColorSpace inputColorSpace = CameraInputColorSpace::rec709;
    // 65. The ACES live monitoring output chosen for the source; none when not chosen.
    std::optional<ACESLiveMonitoringConfiguration> acesLiveMonitoring{};
    // 66. The operator's reading of the input's colour signal; auto follows what the input reports.
    // Held auto on backends without an override: set it with setSignalInterpretation.
    SourceRuleBoundValue<SignalInterpretation> signalInterpretation = SignalInterpretation::auto_;
    // 67. The interpretation used when automatic detection finds nothing; never auto. Set it with
    // setAutomaticSignalFallback.
    SourceRuleBoundValue<SignalInterpretation, SourceAutomaticFallbackOnCreation> automaticSignalFallback =
        SignalInterpretation::rec709SDR;

    // 68. Monitoring volume, stored as given (the audio monitor volume policy sanitises it where used).
    double volume = 1.0;

    // ---- Live state, continued (all live) ----

    // 69-70. Current meter levels as the engine delivers them.
    double audioLevelLeft = 0.0;
    double audioLevelRight = 0.0;
    // 71. When the current stretch of silence began; none while audio is heard.
    std::optional<QMDate> audioSilenceSince{};
    // 72. The current silence has been written to the activity log.
    bool didLogAudioSilence = false;
    // 73. Audio clock drift has been written to the activity log.
    bool didLogAudioClockDrift = false;
    // 74. The current take is paused.
    bool isPaused = false;
    // 75. A recording start was admitted and the take is not yet running (armed).
    bool recordPending = false;
    // 76. When the current take started; none while not recording.
    std::optional<QMDate> recordingStartedAt{};
    // 77. When the recording timer ends the current take; none without a timer.
    std::optional<QMDate> recordingTimerDeadline{};
    // 78. When the current pause began.
    std::optional<QMDate> pauseStartedAt{};
    // 79. Total seconds of the current take's pauses that have ended (the pause in progress is
    // measured from pauseStartedAt).
    double pausedTotalSeconds = 0.0;
    // 80-82. Counters as the engine counts them.
    std::int64_t capturedFrames = 0;
    std::int64_t droppedFrames = 0;
    std::int64_t droppedAudioBlocks = 0;
    // 83. The latest measurement of the audio clock against the video clock.
    AudioClockDriftReceipt audioClockDrift = AudioClockDriftReceipt::insufficient();
    // 84. Chapter markers set in the current take.
    std::vector<ChapterMarker> currentChapterMarkers{};
    // 85. Ancillary packet types seen on the input, each DID * 256 + SDID.
    std::set<std::uint16_t> observedAncTypes{};
    // 86. Summaries of the ancillary packets seen.
    std::vector<AncPacketSummary> observedAncPackets{};
    // 87. How the camera's record state reaches the card.
    CameraRecordTransportReceipt cameraRecordTransport = CameraRecordTransportReceipt::unknown();
    // 88. What the input's video payload identifiers (ST 352) showed.
    std::optional<VPIDObservationSummary> observedVPID{};
    // 89. When the ancillary observations were last updated.
    std::optional<QMDate> ancLastUpdatedAt{};
    // 90. When timecode was last received.
    std::optional<QMDate> timecodeLastSeenAt{};
    // 91. When the record flag was last read.
    std::optional<QMDate> recordFlagLastSeenAt{};

    // 92. Fill the clip metadata automatically from the metadata carried in the input signal.
    bool autoFillFromSDI = true;

    // ---- Full gate, object cutout and overlays ----

    // 93. Crop the recording to the full-gate frame given by the four insets.
    bool fullGateEnabled = false;
    // 94-97. Insets of the full-gate frame, fractions of the width (left, right) and height (top, bottom).
    double fullGateHudLeft = 0.03;
    double fullGateHudRight = 0.03;
    double fullGateHudTop = 0.08;
    double fullGateHudBottom = 0.08;
    // 98. Show the full-gate frame as guides on the preview.
    bool fullGatePreviewEnabled = false;
    // 99. Live. The cutout of a chosen subject from the picture.
    QMObjectCutoutSettings objectCutout{};
    // 100-103. Live. Where the cutout is also applied: recordings, stills, program output, the stream
    // sent to companion viewers.
    bool objectCutoutBakeRecording = false;
    bool objectCutoutBakeStills = false;
    bool objectCutoutApplyProgramOut = false;
    bool objectCutoutApplyStream = false;
    // 104. Whether overlays are drawn at all.
    bool overlayEnabled = true;
    // 105. Draw a centre cross.
    bool overlayShowCenterCross = false;
    // 106. Framing grid.
    OverlayGridMode overlayGridMode = OverlayGridMode::off;
    // 107. Letterbox guide.
    OverlayLetterboxRatio overlayLetterboxRatio = OverlayLetterboxRatio::off;
    // 108. Rotation of the picture in the viewer.
    OverlayRotation overlayRotation = OverlayRotation::r0;
    // 109-110. Mirror horizontally, vertically.
    bool overlayFlipH = false;
    bool overlayFlipV = false;
    // 111. Pin the metadata strip to the picture.
    bool overlayMetadataPinned = false;
    // 112. Size of the metadata strip, a fraction of the picture.
    double overlayMetadataStrip = 0.05;
    // 113. Burn the overlays into the recording.
    bool overlayApplyToRecording = false;
    // 114. Scale of the overlays.
    double overlayScale = 1.0;
    // 115. Detect the picture frame automatically for the overlays.
    bool overlayAutoDetectFrame = false;

    // ---- Audio source ----

    // 116. Another source (by id) whose audio this source records; none records its own audio.
    std::optional<std::int64_t> audioSourceID{};
    // 117. The deviceUID of that other source, to find it again after a restart.
    std::string audioSourceDeviceUID{};

    // ---- LUT and CDL ----

    // 118. The 3D LUT file of the source.
    std::optional<std::filesystem::path> lutURL{};
    // 119. Apply the LUT to the recording, not only to the preview.
    bool lutApplyToRecording = false;
    // 120. Strength of the LUT; 1 is full strength.
    double lutStrength = 1.0;
    // 121. Master bypass switch of the LUT.
    bool lutBypassMaster = false;
    // 122-128. The CDL grade: cdlEnabled, cdlSlope, cdlOffset, cdlPower, cdlLift, cdlSaturation,
    // cdlAmount (Look/CDLGradeFields.h).
    QM_CDL_GRADE_FIELDS(QM_RECORD_FIELD_DECLARATION)
    // 129. How the CDL is computed.
    CDLProcessingStyle cdlProcessingStyle = CDLProcessingStyle::ascFwd;
    // 130. Apply the CDL to the recording.
    bool cdlApplyToRecording = false;
    // 131. Grade view of the preview: 0 graded, 1 bypass, 2 original.
    std::int64_t previewDisplayMode = 0;

    // ---- Advanced colour ----

    // 132. Whether the advanced colour node graph is applied.
    bool advancedColorEnabled = false;
    // 133. The serialised node graph, carried opaquely.
    std::optional<std::vector<std::uint8_t>> advancedColorGraphData{};
    // 134. Apply the advanced colour graph to the recording.
    bool advancedColorApplyToRecording = false;
    // 135-140. Live. The graph's compilation for the running source and its compiled artifact.
    AdvancedColorRuntimeState advancedColorRuntimeState = AdvancedColorRuntimeState::disabled;
    std::optional<std::filesystem::path> advancedColorArtifactURL{};
    std::string advancedColorArtifactFingerprint{};
    std::uint64_t advancedColorArtifactRevision = 0;
    std::optional<QMUUID> advancedColorArtifactPublicationToken{};
    // Text of the last compilation error; empty when none.
    std::string advancedColorCompileError{};

    // ---- Composite ----

    // 141-163. compositeMode (CompositeModeBit) to compositeKeyTargetPlate
    // (Viewer/CompositeFields.h).
    QM_SOURCE_COMPOSITE_FIELDS(QM_RECORD_FIELD_DECLARATION)
    // 164. Live. Whether the loaded plate carries an alpha channel.
    bool compositePlateHasAlpha = false;
    // 165. Bake the composite into the recording.
    bool compositeApplyToRecording = false;

    // ---- Mask (the composite window) ----

    // 166-174. maskEnabled to maskInvert (Viewer/CompositeFields.h).
    QM_COMPOSITE_MASK_FIELDS(QM_RECORD_FIELD_DECLARATION)

    // ---- Monitoring aids ----

    // 175. Active aids (MonitorAssistBit); 0 is off.
    std::int64_t monitorAssistMode = 0;
    // 176. Opacity of the false-colour map.
    double falseColorOpacity = 0.9;
    // 177. Measure false colour on the input signal, ignoring the look; false measures after it.
    bool falseColorIgnoreLook = true;
    // 178. Zebra threshold as a fraction of full scale (0.95 is 95 IRE).
    double zebraIRE = 0.95;
    // 179. Sensitivity threshold of focus peaking.
    double peakThreshold = 0.08;
    // 180. Colour of the peaking marks: 0 red, 1 green, 2 blue, 3 yellow, 4 white.
    std::int64_t peakColor = 0;

    // ==== Identity, device and audio ====

    // Bit 61 of id is set, whatever the backend.
    bool isMockSource() const;
    bool isUVC() const { return backend == SourceBackend::uvc; }
    // The device reports analog channels and a connector.
    bool analogAudioInputAvailable() const;

    // The mode the three monitoring flags encode: muted wins, then record-only, then standby-only,
    // else always.
    AudioMonitorMode resolvedAudioMonitorMode() const;
    // Sets each flag to whether the mode is its mode, so always clears all three.
    void applyAudioMonitorMode(AudioMonitorMode mode);
    // Applies the resolved mode, so that at most one flag stays set.
    void normalizeAudioMonitorMode();

    // Stores the value, then sets it back to false when the backend cannot invert the audio phase.
    void setAudioPhaseInvert(bool invert);

    // ==== Recording trigger and record flag ====

    // The stored HUD record region, or none when the four insets do not form a valid region.
    std::optional<HUDRecROIRect> hudRecROI() const;
    // The delay the follow logic uses between the camera stopping and the take stopping: 0 with an
    // immediate stop, else the stored delay snapped to 0.05 s steps within 0.1...10, or 1.25 when
    // the stored delay is not finite or lies outside that range.
    double cameraFollowStopDelaySeconds() const;
    // The backend carries the camera's own record state and the source watches it (any trigger but
    // recordFlag, or a preset other than diagnosticOnly).
    bool hasCameraFollowStop() const;
    // The backend carries the camera's own record state, the trigger is recordFlag and the preset auto.
    bool usesRecordFlagPacketDropoutPolicy() const;
    // The follow delay, but never shorter than one second (also with an immediate stop).
    double recordFlagPacketDropoutGraceSeconds() const;
    // The key naming this source in notices about a demoted custom record-flag mask: deviceUID,
    // else deviceName.
    std::string customMaskDemotionNoticeKey() const;
    // The inputs that select a camera HUD layout profile: none before an input format has been
    // observed; the wire camera model only while the metadata carries fresh SDI wire metadata.
    std::optional<CameraHUDOCRLayoutInputs> hudOCRLayoutInputs(std::uint64_t captureGeneration,
                                                               QMDate at) const;

    // ==== Colour ====

    // Stores the value, then sets it back to auto when the backend has no interpretation override.
    void setSignalInterpretation(SignalInterpretation interpretation);
    // Stores the value's automatic fallback value: auto becomes rec709SDR.
    void setAutomaticSignalFallback(SignalInterpretation fallback);

    // ==== Live state ====

    // A take is being written (fileIORunning) or a start has been admitted (recordPending).
    bool isArmedOrRunning() const;
    // False before the record flag was ever read; otherwise whether the current reading is not an
    // unconfirmed low.
    bool currentRecordFlagEvidenceConfirmed() const;
    // The source's audio has been silent for more than audioSilenceWarningSeconds while it has a
    // signal (never for a mock source, nor for a UVC camera that reports no audio). The first form
    // measures against the wall clock.
    bool isAudioSilent() const;
    bool isAudioSilent(QMDate now) const;
    // Seconds of media recorded in the current take up to the given time: elapsed time less the
    // ended pauses and the pause in progress, never below 0; none while no take has started.
    std::optional<double> recordedMediaSeconds(QMDate at) const;
    // Returns the three pause fields to their defaults for the next take.
    void resetPauseAccounting();
    // Fresh: timecode arrived at most timecodeStaleAfterSeconds before the given time. Stale: it
    // arrived, and not within that time. A source that never received timecode is neither.
    bool isTimecodeFresh(QMDate at) const;
    bool isTimecodeStale(QMDate at) const;
    // Display labels of observedAncTypes in ascending numeric order.
    std::vector<std::string> ancTypeLabels() const;

    // ==== Field list ====
    // Visits every field in declaration order as visit(name, member); `Self` is Source or const
    // Source. Hashing runs over this list; keep it in step with the declarations above.
    template <class Self, class Visit> static void forEachField(Self& source, Visit&& visit) {
        // 1-9: identity and device.
        visit("id", source.id);
        visit("deviceName", source.deviceName);
        visit("backend", source.backend);
        visit("displayName", source.displayName);
        visit("deviceUID", source.deviceUID);
        visit("recordingName", source.recordingName);
        visit("metadata", source.metadata);
        visit("isEnabled", source.isEnabled);
        visit("destinationIDs", source.destinationIDs);
        // 10-25: capture format.
        visit("videoFormat", source.videoFormat);
        visit("observedInputFormatForDisplay", source.observedInputFormatForDisplay);
        visit("observedPixelFormatForDisplay", source.observedPixelFormatForDisplay);
        visit("pixelFormat", source.pixelFormat);
        visit("hasHDMIInput", source.hasHDMIInput);
        visit("inputConnectionPref", source.inputConnectionPref);
        visit("uvcCaptureFormatSelection", source.uvcCaptureFormatSelection);
        visit("uvcCaptureFormatState", source.uvcCaptureFormatState);
        visit("captureFormatSelection", source.captureFormatSelection);
        visit("ajaCaptureLinkArrangement", source.ajaCaptureLinkArrangement);
        visit("ajaCaptureLinkState", source.ajaCaptureLinkState);
        visit("deckLinkCaptureFormatState", source.deckLinkCaptureFormatState);
        visit("deckLinkCaptureConnectors", source.deckLinkCaptureConnectors);
        visit("captureFormatMutationPending", source.captureFormatMutationPending);
        visit("captureInputMutationFailed", source.captureInputMutationFailed);
        visit("captureFormatStatusKey", source.captureFormatStatusKey);
        // 26-34: audio and timecode.
        visit("captureAudioInputSource", source.captureAudioInputSource);
        visit("captureAudioInputEffectiveSource", source.captureAudioInputEffectiveSource);
        visit("analogAudioInputChannelCount", source.analogAudioInputChannelCount);
        visit("analogAudioInputConnector", source.analogAudioInputConnector);
        visit("audioBits", source.audioBits);
        visit("audioChannels", source.audioChannels);
        visit("audioDelayFrames", source.audioDelayFrames);
        visit("externalAudioDeviceUID", source.externalAudioDeviceUID);
        visit("timecodeSource", source.timecodeSource);
        // 35-50: recording trigger, record flag and HUD record region.
        visit("autoRecordTriggerMode", source.autoRecordTriggerMode);
        visit("hudRecDisplayStyle", source.hudRecDisplayStyle);
        visit("hudRecROIMode", source.hudRecROIMode);
        visit("hudRecROILeft", source.hudRecROILeft);
        visit("hudRecROIRight", source.hudRecROIRight);
        visit("hudRecROITop", source.hudRecROITop);
        visit("hudRecROIBottom", source.hudRecROIBottom);
        visit("hudRecROILockedSignature", source.hudRecROILockedSignature);
        visit("recordFlagPreset", source.recordFlagPreset);
        visit("customRecordFlagMask", source.customRecordFlagMask);
        visit("autoRecordStopImmediately", source.autoRecordStopImmediately);
        visit("autoRecordStopDelaySeconds", source.autoRecordStopDelaySeconds);
        visit("recordFlagPacketDropoutPolicy", source.recordFlagPacketDropoutPolicy);
        visit("recordFlagOutageResumePolicy", source.recordFlagOutageResumePolicy);
        visit("audioChannelMap", source.audioChannelMap);
        visit("preRecordSeconds", source.preRecordSeconds);
        // 51-63: live state, record flag switch, phase and monitoring flags.
        visit("state", source.state);
        visit("hasSignal", source.hasSignal);
        visit("timecode", source.timecode);
        visit("isRecordFlagActive", source.isRecordFlagActive);
        visit("recordFlagEdgeEvidence", source.recordFlagEdgeEvidence);
        visit("recordFlagEvidenceState", source.recordFlagEvidenceState);
        visit("recordFlagEvidenceGeneration", source.recordFlagEvidenceGeneration);
        visit("isRecordFlagEnabled", source.isRecordFlagEnabled);
        visit("audioPhaseInvert", source.audioPhaseInvert);
        visit("isAvailable", source.isAvailable);
        visit("muted", source.muted);
        visit("audioRecOnly", source.audioRecOnly);
        visit("audioStbyOnly", source.audioStbyOnly);
        // 64-68: input colour interpretation and volume.
        visit("inputColorSpace", source.inputColorSpace);
        visit("acesLiveMonitoring", source.acesLiveMonitoring);
        visit("signalInterpretation", source.signalInterpretation);
        visit("automaticSignalFallback", source.automaticSignalFallback);
        visit("volume", source.volume);
        // 69-92: live state.
        visit("audioLevelLeft", source.audioLevelLeft);
        visit("audioLevelRight", source.audioLevelRight);
        visit("audioSilenceSince", source.audioSilenceSince);
        visit("didLogAudioSilence", source.didLogAudioSilence);
        visit("didLogAudioClockDrift", source.didLogAudioClockDrift);
        visit("isPaused", source.isPaused);
        visit("recordPending", source.recordPending);
        visit("recordingStartedAt", source.recordingStartedAt);
        visit("recordingTimerDeadline", source.recordingTimerDeadline);
        visit("pauseStartedAt", source.pauseStartedAt);
        visit("pausedTotalSeconds", source.pausedTotalSeconds);
        visit("capturedFrames", source.capturedFrames);
        visit("droppedFrames", source.droppedFrames);
        visit("droppedAudioBlocks", source.droppedAudioBlocks);
        visit("audioClockDrift", source.audioClockDrift);
        visit("currentChapterMarkers", source.currentChapterMarkers);
        visit("observedAncTypes", source.observedAncTypes);
        visit("observedAncPackets", source.observedAncPackets);
        visit("cameraRecordTransport", source.cameraRecordTransport);
        visit("observedVPID", source.observedVPID);
        visit("ancLastUpdatedAt", source.ancLastUpdatedAt);
        visit("timecodeLastSeenAt", source.timecodeLastSeenAt);
        visit("recordFlagLastSeenAt", source.recordFlagLastSeenAt);
        visit("autoFillFromSDI", source.autoFillFromSDI);
        // 93-115: full gate, object cutout and overlays.
        visit("fullGateEnabled", source.fullGateEnabled);
        visit("fullGateHudLeft", source.fullGateHudLeft);
        visit("fullGateHudRight", source.fullGateHudRight);
        visit("fullGateHudTop", source.fullGateHudTop);
        visit("fullGateHudBottom", source.fullGateHudBottom);
        visit("fullGatePreviewEnabled", source.fullGatePreviewEnabled);
        visit("objectCutout", source.objectCutout);
        visit("objectCutoutBakeRecording", source.objectCutoutBakeRecording);
        visit("objectCutoutBakeStills", source.objectCutoutBakeStills);
        visit("objectCutoutApplyProgramOut", source.objectCutoutApplyProgramOut);
        visit("objectCutoutApplyStream", source.objectCutoutApplyStream);
        visit("overlayEnabled", source.overlayEnabled);
        visit("overlayShowCenterCross", source.overlayShowCenterCross);
        visit("overlayGridMode", source.overlayGridMode);
        visit("overlayLetterboxRatio", source.overlayLetterboxRatio);
        visit("overlayRotation", source.overlayRotation);
        visit("overlayFlipH", source.overlayFlipH);
        visit("overlayFlipV", source.overlayFlipV);
        visit("overlayMetadataPinned", source.overlayMetadataPinned);
        visit("overlayMetadataStrip", source.overlayMetadataStrip);
        visit("overlayApplyToRecording", source.overlayApplyToRecording);
        visit("overlayScale", source.overlayScale);
        visit("overlayAutoDetectFrame", source.overlayAutoDetectFrame);
        // 116-117: audio source.
        visit("audioSourceID", source.audioSourceID);
        visit("audioSourceDeviceUID", source.audioSourceDeviceUID);
        // 118-131: LUT and CDL.
        visit("lutURL", source.lutURL);
        visit("lutApplyToRecording", source.lutApplyToRecording);
        visit("lutStrength", source.lutStrength);
        visit("lutBypassMaster", source.lutBypassMaster);
        forEachCDLGradeField(source, visit);
        visit("cdlProcessingStyle", source.cdlProcessingStyle);
        visit("cdlApplyToRecording", source.cdlApplyToRecording);
        visit("previewDisplayMode", source.previewDisplayMode);
        // 132-140: advanced colour.
        visit("advancedColorEnabled", source.advancedColorEnabled);
        visit("advancedColorGraphData", source.advancedColorGraphData);
        visit("advancedColorApplyToRecording", source.advancedColorApplyToRecording);
        visit("advancedColorRuntimeState", source.advancedColorRuntimeState);
        visit("advancedColorArtifactURL", source.advancedColorArtifactURL);
        visit("advancedColorArtifactFingerprint", source.advancedColorArtifactFingerprint);
        visit("advancedColorArtifactRevision", source.advancedColorArtifactRevision);
        visit("advancedColorArtifactPublicationToken", source.advancedColorArtifactPublicationToken);
        visit("advancedColorCompileError", source.advancedColorCompileError);
        // 141-165: composite.
        forEachSourceCompositeField(source, visit);
        visit("compositePlateHasAlpha", source.compositePlateHasAlpha);
        visit("compositeApplyToRecording", source.compositeApplyToRecording);
        // 166-174: mask.
        forEachCompositeMaskField(source, visit);
        // 175-180: monitoring aids.
        visit("monitorAssistMode", source.monitorAssistMode);
        visit("falseColorOpacity", source.falseColorOpacity);
        visit("falseColorIgnoreLook", source.falseColorIgnoreLook);
        visit("zebraIRE", source.zebraIRE);
        visit("peakThreshold", source.peakThreshold);
        visit("peakColor", source.peakColor);
    }

    friend bool operator==(const Source&, const Source&) = default;
};

template <> struct std::hash<Source> { std::size_t operator()(const Source& source) const noexcept; };
