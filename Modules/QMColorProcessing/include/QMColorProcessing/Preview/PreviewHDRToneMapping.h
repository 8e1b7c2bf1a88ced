#pragma once
// Exact BT.2100 PQ and HLG signals in the live preview: which frames carry one, how the signal
// becomes display luminance, and how it is tone-mapped to SDR with ITU-R BT.2446 method A.
//
// A namespace of pure functions on 32-bit floats: no state, no allocation, nothing throws. A
// non-finite input gives 0 (or a black triple) where a function says so; an unsupported transfer
// gives an absent result. Threads: any thread, concurrently.

#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <optional>

class PreviewHDRToneMapping {
public:
    using RGB = PreviewColorPipeline::RGB;
    using RGBTransfer = QMCoreVideoFrameSignalContract::RGBTransfer;

    // The peak assumed for every HDR signal (and the nominal HLG display peak), and the SDR target,
    // in cd/m².
    static constexpr float assumedHDRPeakNits = 1000.0f;
    static constexpr float targetSDRPeakNits = 100.0f;
    // BT.2446 method A: 1 + 32 × (L / 10000)^(1/2.4) for L = 1000 and L = 100.
    static constexpr float rhoHDR = 13.259798f;
    static constexpr float rhoSDR = 5.696958f;

    PreviewHDRToneMapping() = delete;

    // pq for an exact Rec.2020 PQ contract (colour space, matrix, primaries and transfer all
    // agreeing), hlg likewise for HLG; none for every other contract.
    static std::optional<RGBTransfer> transfer(const QMCoreVideoFrameSignalContract& contract);

    // SMPTE ST 2084 EOTF: signal 0...1 to cd/m² (0 for a non-finite input).
    static float pqToNits(float signal);
    // BT.2100 HLG inverse OETF: signal to scene-linear 0...1 (0 for a non-finite input).
    static float hlgToSceneLinear(float signal);
    // HDR R'G'B' to display-linear RGB in cd/m² (HLG through its OOTF at a 1000 cd/m² peak); none
    // for an SDR transfer.
    static std::optional<RGB> linearNits(RGB signal, RGBTransfer transfer);

    // Method A's luma tone curve on the HDR luma signal; 0 for an input that is not finite and > 0.
    static float methodAMappedSignalLuma(float luma);
    // Display-linear cd/m² to an SDR R'G'B' (power 2.4) in Rec.2020 primaries; not clamped. Black
    // for a triple with a non-finite channel.
    static RGB methodASDRSignalRec2020(RGB nits);
    // Display-linear cd/m² to linear Rec.709 0...1.
    static RGB linearRec709(RGB nits);
    // HDR R'G'B' to gamma-encoded Rec.709 SDR; none for an SDR transfer.
    static std::optional<RGB> signalRec709(RGB signal, RGBTransfer transfer);
    // A luminance in cd/m² to SDR relative linear luminance 0...1; 0 for an input that is not
    // finite and > 0.
    static float mappedLuminance(float nits);
};
