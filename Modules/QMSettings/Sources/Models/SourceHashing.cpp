#include "Models/ClipRecordHashing.h"

#include <QMSettings/Source.h>

std::size_t std::hash<Source>::operator()(const Source& s) const noexcept {
    ClipRecordHasher hasher;
    // 1-34: identity, device, capture format, audio and timecode.
    hasher.add(s.id)
        .add(s.deviceName)
        .add(s.backend)
        .add(s.displayName)
        .add(s.deviceUID)
        .add(s.recordingName);
    hasher.add(s.metadata).add(s.isEnabled).add(s.destinationIDs).add(s.videoFormat);
    hasher.add(s.observedInputFormatForDisplay).add(s.observedPixelFormatForDisplay).add(s.pixelFormat);
    hasher.add(s.hasHDMIInput).add(s.inputConnectionPref).add(s.uvcCaptureFormatSelection);
    hasher.add(s.uvcCaptureFormatState).add(s.captureFormatSelection).add(s.ajaCaptureLinkArrangement);
    hasher.add(s.ajaCaptureLinkState).add(s.deckLinkCaptureFormatState).add(s.deckLinkCaptureConnectors);
    hasher.add(s.captureFormatMutationPending)
        .add(s.captureInputMutationFailed)
        .add(s.captureFormatStatusKey);
    hasher.add(s.captureAudioInputSource).add(s.captureAudioInputEffectiveSource);
    hasher.add(s.analogAudioInputChannelCount).add(s.analogAudioInputConnector).add(s.audioBits);
    hasher.add(s.audioChannels).add(s.audioDelayFrames).add(s.externalAudioDeviceUID).add(s.timecodeSource);
    // 35-50: trigger, record flag, HUD record region (with the channel map at 49).
    hasher.add(s.autoRecordTriggerMode).add(s.hudRecDisplayStyle).add(s.hudRecROIMode);
    hasher.add(s.hudRecROILeft).add(s.hudRecROIRight).add(s.hudRecROITop).add(s.hudRecROIBottom);
    hasher.add(s.hudRecROILockedSignature).add(s.recordFlagPreset).add(s.customRecordFlagMask);
    hasher.add(s.autoRecordStopImmediately).add(s.autoRecordStopDelaySeconds);
    hasher.add(s.recordFlagPacketDropoutPolicy).add(s.recordFlagOutageResumePolicy);
    hasher.add(s.audioChannelMap).add(s.preRecordSeconds);
    // 51-63: live state, record flag switch, phase and monitoring flags.
    hasher.add(s.state).add(s.hasSignal).add(s.timecode).add(s.isRecordFlagActive);
    hasher.add(s.recordFlagEdgeEvidence).add(s.recordFlagEvidenceState).add(s.recordFlagEvidenceGeneration);
    hasher.add(s.isRecordFlagEnabled).add(s.audioPhaseInvert).add(s.isAvailable);
    hasher.add(s.muted).add(s.audioRecOnly).add(s.audioStbyOnly);
    // 64-68: input colour interpretation and volume.
    hasher.add(s.inputColorSpace).add(s.acesLiveMonitoring).add(s.signalInterpretation);
    hasher.add(s.automaticSignalFallback).add(s.volume);
    // 69-92: live state.
    hasher.add(s.audioLevelLeft).add(s.audioLevelRight).add(s.audioSilenceSince).add(s.didLogAudioSilence);
    hasher.add(s.didLogAudioClockDrift).add(s.isPaused).add(s.recordPending).add(s.recordingStartedAt);
    hasher.add(s.recordingTimerDeadline).add(s.pauseStartedAt).add(s.pausedTotalSeconds);
    hasher.add(s.capturedFrames).add(s.droppedFrames).add(s.droppedAudioBlocks).add(s.audioClockDrift);
    hasher.add(s.currentChapterMarkers).add(s.observedAncTypes).add(s.observedAncPackets);
    hasher.add(s.cameraRecordTransport).add(s.observedVPID).add(s.ancLastUpdatedAt);
    hasher.add(s.timecodeLastSeenAt).add(s.recordFlagLastSeenAt).add(s.autoFillFromSDI);
    // 93-117: full gate, object cutout, overlays, audio source.
    hasher.add(s.fullGateEnabled).add(s.fullGateHudLeft).add(s.fullGateHudRight).add(s.fullGateHudTop);
    hasher.add(s.fullGateHudBottom).add(s.fullGatePreviewEnabled).add(s.objectCutout);
    hasher.add(s.objectCutoutBakeRecording).add(s.objectCutoutBakeStills).add(s.objectCutoutApplyProgramOut);
    hasher.add(s.objectCutoutApplyStream).add(s.overlayEnabled).add(s.overlayShowCenterCross);
    hasher.add(s.overlayGridMode).add(s.overlayLetterboxRatio).add(s.overlayRotation).add(s.overlayFlipH);
    hasher.add(s.overlayFlipV).add(s.overlayMetadataPinned).add(s.overlayMetadataStrip);
    hasher.add(s.overlayApplyToRecording).add(s.overlayScale).add(s.overlayAutoDetectFrame);
    hasher.add(s.audioSourceID).add(s.audioSourceDeviceUID);
    // 118-140: LUT, CDL and advanced colour.
    hasher.add(s.lutURL).add(s.lutApplyToRecording).add(s.lutStrength).add(s.lutBypassMaster);
    hasher.add(s.cdlEnabled).add(s.cdlSlope).add(s.cdlOffset).add(s.cdlPower).add(s.cdlLift);
    hasher.add(s.cdlSaturation).add(s.cdlAmount).add(s.cdlProcessingStyle).add(s.cdlApplyToRecording);
    hasher.add(s.previewDisplayMode).add(s.advancedColorEnabled).add(s.advancedColorGraphData);
    hasher.add(s.advancedColorApplyToRecording)
        .add(s.advancedColorRuntimeState)
        .add(s.advancedColorArtifactURL);
    hasher.add(s.advancedColorArtifactFingerprint).add(s.advancedColorArtifactRevision);
    hasher.add(s.advancedColorArtifactPublicationToken).add(s.advancedColorCompileError);
    // 141-165: composite.
    hasher.add(s.compositeMode).add(s.compositeOpacity).add(s.compositeWipe).add(s.compositeWipeAngle);
    hasher.add(s.compositeWipeFeather).add(s.compositeDiffGain).add(s.compositeKeyInvert);
    hasher.add(s.compositeKeyChoke).add(s.compositeShowMatte).add(s.compositeBlendMode);
    hasher.add(s.compositePlateOffsetX).add(s.compositePlateOffsetY).add(s.compositePlateScale);
    hasher.add(s.compositeKeyEnabled).add(s.compositeKeyType).add(s.compositeKeyColor);
    hasher.add(s.compositeKeySimilarity).add(s.compositeKeySmoothness).add(s.compositeKeySpill);
    hasher.add(s.compositeMatteBlack).add(s.compositeMatteWhite).add(s.compositePlateFG);
    hasher.add(s.compositeKeyTargetPlate).add(s.compositePlateHasAlpha).add(s.compositeApplyToRecording);
    // 166-180: mask and monitoring aids.
    hasher.add(s.maskEnabled).add(s.maskShape).add(s.maskCenterX).add(s.maskCenterY).add(s.maskRadiusX);
    hasher.add(s.maskRadiusY).add(s.maskRotation).add(s.maskFeather).add(s.maskInvert);
    hasher.add(s.monitorAssistMode).add(s.falseColorOpacity).add(s.falseColorIgnoreLook).add(s.zebraIRE);
    hasher.add(s.peakThreshold).add(s.peakColor);
    return hasher.value();
}
