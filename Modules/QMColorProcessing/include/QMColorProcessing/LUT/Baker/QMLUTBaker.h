#pragma once
// Burns a look into video frames in place: a CDL grade, a 3D LUT read from `.cube` text with a
// strength, and optionally a composite over a still plate. Frames are "BGRA", "2vuy" or "v210" pixel
// buffers; the kernels "lut_bake_bgra", "lut_bake_uyvy" and "lut_bake_v210" of the shader library do
// the work on the GPU, and the two packed formats fall back to the processor when the GPU path is not
// available and no composite is asked for. "QM_LUT_BAKER_FORCE_CPU" (anything but empty or "0")
// keeps a baker off the GPU.
//
// The baker never throws: operations answer true or false, and reasons go to stderr as one line
// tagged "[QMLUTBaker]".
//
// Ownership: one baker per writer or renderer; not copyable. It owns its GPU objects and releases
// them when destroyed.
// Threads: configuration, the grade, strength and composite setters, and apply run on the owner's one
// queue, one call at a time (apply shares a staging buffer). setCompositePlate may run on any thread:
// the plate and its readiness live under the baker's plate lock, which is never held while the GPU
// runs. Every GPU path blocks its caller until the GPU has finished.

#include <QMColorProcessing/LUT/Baker/QMLUTBakerRecords.h>
#include <QMMedia/Packed/V210PackedSamples.h>
#include <QMMedia/QMPixelBuffer.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QMGPUDevice;
class QMGPUTexture;
struct QMLUTBakerGPU;

// What a packed GPU attempt did to the frame.
enum class QMPackedMetalApplyOutcome {
    applied,    // the result was copied back into the frame
    failed,     // the frame may have been touched and is not to be processed again
    notApplied, // the frame is untouched; the processor path may run
};

// Applied when the copy-back happened and the frame was released cleanly; failed when the release
// failed; not applied otherwise.
QMPackedMetalApplyOutcome QMResolvePackedMetalApplyReceipt(bool completed, bool copiedBack, bool unlocked);

class QMLUTBaker {
public:
    using RGB = std::array<float, 3>;
    struct YCbCr {
        std::uint16_t y = 0;
        std::uint16_t cb = 0;
        std::uint16_t cr = 0;
        friend bool operator==(const YCbCr&, const YCbCr&) = default;
    };

    static constexpr std::string_view forceCPUEnvironmentVariable = "QM_LUT_BAKER_FORCE_CPU";
    // The largest grade bound that 32-bit float arithmetic carries safely (below 2^126).
    static constexpr float maximumGradeBound = 8.5070587e37f;

    QMLUTBaker();
    QMLUTBaker(const QMLUTBaker&) = delete;
    QMLUTBaker& operator=(const QMLUTBaker&) = delete;
    ~QMLUTBaker();

    // Configuration. Each attempt first clears the previous one; a failed attempt leaves the baker
    // unconfigured. A successful one also sets up the GPU path when it can (a failed GPU set-up keeps
    // the configuration on the processor path).
    bool configure(const std::filesystem::path& path, double strength);
    bool configureText(std::string_view text, double strength, std::string sourcePath);
    bool configureIdentity();
    void resetConfiguration();

    // Reads `.cube` text in the baker's dialect of the module's one `.cube` reader (only LF ends a
    // line; CR, VT and FF separate tokens; numbers out of float range are refused): a 3D lattice of 2
    // to 256 points per axis, values clamped to [0, 1], red index fastest. Size 0 and no entries on
    // failure.
    static bool parseCubeText(std::string_view text, int& size, std::vector<float>& entries);

    void setCDL(const QMCDLParams& grade);
    // Clamped to [0, 1]; not a number becomes 1.
    void setStrength(double strength);
    void setComposite(const QMCompositeUniforms& composite);
    // Takes a "BGRA" plate for the composite (null clears it when no composite is requested). True
    // when the plate was taken or is not needed.
    bool setCompositePlate(const QMPixelBufferRef& plate);

    // True when every requested effect was burnt into the frame.
    bool apply(const QMPixelBufferRef& frame);

    bool isEnabled() const { return configured_; }
    bool isMetalEnabled() const { return metalReady_; }
    bool compositeRequested() const;

    int lutSize() const { return lutSize_; }
    double strength() const { return strength_; }
    const QMCDLParams& grade() const { return grade_; }
    const QMCompositeUniforms& composite() const { return composite_; }
    const std::string& sourcePath() const { return sourcePath_; }
    const std::vector<float>& entries() const { return entries_; }

    // Rec.709-style conversions with a contract; RGB clamped to [0, 1], codes rounded half away from
    // zero and clamped to 0..255 or 0..1023.
    static RGB yuv8ToRGB(std::uint8_t y, std::uint8_t cb, std::uint8_t cr,
                         const QMProcessingColorContract& contract);
    static RGB yuv10ToRGB(std::uint16_t y, std::uint16_t cb, std::uint16_t cr,
                          const QMProcessingColorContract& contract);
    static YCbCr rgbToYUV8(const RGB& rgb, const QMProcessingColorContract& contract);
    static YCbCr rgbToYUV10(const RGB& rgb, const QMProcessingColorContract& contract);

    // The LUT at a colour (clamped to [0, 1]), trilinear; the clamped colour itself without a lattice.
    RGB sample(const RGB& rgb) const;
    // The finished colour of one pixel: grade, clamp, LUT blended by the strength.
    RGB applyToRGB(const RGB& rgb) const;
    // The bounded-grade admission: false when the grade's bound would overflow 32-bit float arithmetic.
    static bool admitsGrade(const QMCDLParams& grade);

private:
    bool configureMetal();
    bool applyMetalBGRA(QMPixelBuffer& frame);
    QMPackedMetalApplyOutcome applyMetalUYVY(QMPixelBuffer& frame);
    QMPackedMetalApplyOutcome applyMetalV210(QMPixelBuffer& frame);
    QMPackedMetalApplyOutcome applyMetalPacked(QMPixelBuffer& frame, bool isV210);
    bool applyUYVY(QMPixelBuffer& frame) const;
    bool applyV210(QMPixelBuffer& frame) const;
    QMYCbCrPair processPair(const QMYCbCrPair& pair, bool tenBit) const;
    void noteCompositeFallback();

    int lutSize_ = 0;
    double strength_ = 1.0;
    QMCDLParams grade_{};
    QMCompositeUniforms composite_{};

    // Guarded by plateLock_: the plate, its readiness, the device plates are made on, and the
    // composite record as other threads read it.
    mutable std::mutex plateLock_;
    std::shared_ptr<const QMGPUTexture> plateTexture_;
    bool plateReady_ = false;
    std::shared_ptr<QMGPUDevice> plateDevice_;

    bool configured_ = false;
    bool metalReady_ = false;
    bool compositeFallbackNoted_ = false;
    bool bgraUnavailableNoted_ = false;
    std::string sourcePath_;
    std::vector<float> entries_;
    std::unique_ptr<QMLUTBakerGPU> gpu_;
};
