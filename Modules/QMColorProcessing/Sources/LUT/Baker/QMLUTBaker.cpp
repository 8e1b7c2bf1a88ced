#include "LUT/Baker/QMLUTBakerGPU.h"
#include "LUT/Baker/QMLUTBakerLog.h"
#include "LUT/LUTTextEncoding.h"

#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

// A LUT of the largest lattice (256 points per axis) is well below this as text.
constexpr std::int64_t kMaximumLUTFileBytes = std::int64_t{1} << 30;

double clampedStrength(double strength) {
    if (std::isnan(strength)) {
        return 1.0;
    }
    return std::clamp(strength, 0.0, 1.0);
}

std::string describe(const QMBoundedFileIOError& error) {
    if (const auto* system = error.as<QMBoundedFileIOError::System>()) {
        return std::strerror(system->errnoValue);
    }
    if (error.is<QMBoundedFileIOError::DocumentTooLarge>()) {
        return "the file is too large";
    }
    if (error.is<QMBoundedFileIOError::UnsafeFile>()) {
        return "not a regular file";
    }
    if (error.is<QMBoundedFileIOError::ChangedDuringRead>()) {
        return "the file changed while it was read";
    }
    return "the read was refused";
}

} // namespace

QMLUTBaker::QMLUTBaker() : gpu_(std::make_unique<QMLUTBakerGPU>()) {}

QMLUTBaker::~QMLUTBaker() {
    // The texture cache goes with one last flush; the housekeeping count starts over.
    gpu_->housekeeping.reset();
    gpu_->frameTexture.reset();
}

void QMLUTBaker::resetConfiguration() {
    configured_ = false;
    metalReady_ = false;
    lutSize_ = 0;
    entries_.clear();
    sourcePath_.clear();
}

bool QMLUTBaker::configure(const std::filesystem::path& path, double strength) {
    resetConfiguration();
    if (path.empty()) {
        return false;
    }
    // A LUT may be reached through symbolic links (a shared LUT folder, a link a user made): resolve
    // them first, since the bounded read does not follow a link at the last component.
    std::error_code resolveError;
    const std::filesystem::path resolved = std::filesystem::canonical(path, resolveError);
    if (resolveError) {
        QMLUTBakerLog("failed to read LUT " + path.string() + ": " + resolveError.message());
        return false;
    }
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = false;
    auto bytes = QMBoundedFileIO::readRegularFile(resolved, kMaximumLUTFileBytes, options);
    if (!bytes) {
        QMLUTBakerLog("failed to read LUT " + path.string() + ": " + describe(bytes.error()));
        return false;
    }
    if (!LUTTextEncoding::isStrictUTF8(*bytes)) {
        QMLUTBakerLog("LUT is not valid UTF-8 " + path.string());
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!configureText(text, strength, path.string())) {
        QMLUTBakerLog("malformed LUT " + path.string());
        return false;
    }
    return true;
}

bool QMLUTBaker::configureText(std::string_view text, double strength, std::string sourcePath) {
    resetConfiguration();
    if (text.empty()) {
        return false;
    }
    int size = 0;
    std::vector<float> entries;
    if (!parseCubeText(text, size, entries)) {
        return false;
    }
    sourcePath_ = std::move(sourcePath);
    lutSize_ = size;
    entries_ = std::move(entries);
    strength_ = clampedStrength(strength);
    configureMetal();
    configured_ = true;
    return true;
}

bool QMLUTBaker::configureIdentity() {
    resetConfiguration();
    lutSize_ = 2;
    entries_ = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    strength_ = 1.0;
    configureMetal();
    configured_ = true;
    return true;
}

void QMLUTBaker::setCDL(const QMCDLParams& grade) {
    grade_ = grade;
}

void QMLUTBaker::setStrength(double strength) {
    strength_ = clampedStrength(strength);
}

void QMLUTBaker::setComposite(const QMCompositeUniforms& composite) {
    std::lock_guard guard(plateLock_);
    composite_ = composite;
}

bool QMLUTBaker::compositeRequested() const {
    std::lock_guard guard(plateLock_);
    return composite_.mode != 0 || composite_.keyEnabled != 0;
}

bool QMLUTBaker::setCompositePlate(const QMPixelBufferRef& plate) {
    std::shared_ptr<QMGPUDevice> device;
    {
        std::lock_guard guard(plateLock_);
        if (composite_.mode == 0 && composite_.keyEnabled == 0) {
            if (!plate) {
                plateTexture_.reset();
                plateReady_ = false;
            }
            return true;
        }
        device = plateDevice_;
    }
    const auto fail = [this] {
        std::lock_guard guard(plateLock_);
        plateReady_ = false;
        return false;
    };
    if (!plate || !device || plate->pixelFormat() != kQMPixelFormatBGRA || plate->width() <= 0 ||
        plate->height() <= 0 || plate->bytesPerRow() / 4 < static_cast<std::size_t>(plate->width())) {
        return fail();
    }
    auto texture =
        QMGPUTexture::make2D(*device, QMGPUTextureFormat::bgra8, static_cast<std::uint32_t>(plate->width()),
                             static_cast<std::uint32_t>(plate->height()), QMGPUSamplerFilter::linear);
    if (!texture || !texture->upload(plate->bytes(), plate->bytesPerRow())) {
        return fail();
    }
    auto shared = std::make_shared<const QMGPUTexture>(std::move(texture).value());
    std::lock_guard guard(plateLock_);
    plateTexture_ = std::move(shared);
    plateReady_ = true;
    return true;
}

void QMLUTBaker::noteCompositeFallback() {
    if (!compositeFallbackNoted_ && compositeRequested()) {
        compositeFallbackNoted_ = true;
        QMLUTBakerLog(
            "composite bake requested but GPU path unavailable — rejecting packed CPU fallback so the "
            "required effect cannot be omitted.");
    }
}

bool QMLUTBaker::apply(const QMPixelBufferRef& frame) {
    if (!configured_ || !frame) {
        return false;
    }
    if (!admitsGrade(grade_)) {
        return false;
    }
    const bool composite = compositeRequested();
    if (composite) {
        std::lock_guard guard(plateLock_);
        if (!plateReady_ || !plateTexture_) {
            return false;
        }
    }
    const std::uint32_t format = frame->pixelFormat();
    if (format == kQMPixelFormat2vuy || format == kQMPixelFormatV210) {
        const bool isV210 = format == kQMPixelFormatV210;
        switch (isV210 ? applyMetalV210(*frame) : applyMetalUYVY(*frame)) {
        case QMPackedMetalApplyOutcome::applied:
            return true;
        case QMPackedMetalApplyOutcome::failed:
            return false;
        case QMPackedMetalApplyOutcome::notApplied:
            break;
        }
        if (composite) {
            noteCompositeFallback();
            return false;
        }
        return isV210 ? applyV210(*frame) : applyUYVY(*frame);
    }
    if (format == kQMPixelFormatBGRA) {
        if (!metalReady_ && !bgraUnavailableNoted_) {
            bgraUnavailableNoted_ = true;
            QMLUTBakerLog("BGRA 그레이드 파이프라인 미가용 — 필수 픽셀 효과 실패로 반환합니다.");
        }
        return applyMetalBGRA(*frame);
    }
    char line[80];
    std::snprintf(line, sizeof line, "unsupported pixel format for LUT bake: 0x%08x", format);
    QMLUTBakerLog(line);
    return false;
}
