#pragma once
// Synthetic frames, seeds and a scripted segmenter for the matte tests.

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMObjectMatte/QMObjectMatteSeed.h>
#include <QMObjectMatte/QMObjectMatteSegmenter.h>
#include <QMObjectMatte/QMObjectMatteSettings.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm_object_matte_test {

struct BGRA {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 255;
};

inline void tagRec709(QMPixelBuffer& buffer) {
    buffer.setAttachment(kQMImageBufferColorPrimariesKey,
                         std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                         QMAttachmentMode::shouldPropagate);
    buffer.setAttachment(kQMImageBufferTransferFunctionKey,
                         std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                         QMAttachmentMode::shouldPropagate);
    buffer.setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2),
                         QMAttachmentMode::shouldPropagate);
}

inline void fill(QMPixelBuffer& buffer, int x0, int y0, int width, int height, BGRA colour) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.bytes().data());
    for (int y = std::max(0, y0); y < std::min(buffer.height(), y0 + height); ++y) {
        for (int x = std::max(0, x0); x < std::min(buffer.width(), x0 + width); ++x) {
            std::uint8_t* p =
                bytes + static_cast<std::size_t>(y) * buffer.bytesPerRow() + 4 * static_cast<std::size_t>(x);
            p[0] = colour.b;
            p[1] = colour.g;
            p[2] = colour.r;
            p[3] = colour.a;
        }
    }
}

inline BGRA pixel(const QMPixelBuffer& buffer, int x, int y) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(buffer.bytes().data()) +
                    static_cast<std::size_t>(y) * buffer.bytesPerRow() + 4 * static_cast<std::size_t>(x);
    return BGRA{p[0], p[1], p[2], p[3]};
}

inline bool operator==(const BGRA& a, const BGRA& b) {
    return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a;
}

inline constexpr BGRA kDark{20, 20, 20, 255};
inline constexpr BGRA kBright{180, 200, 230, 255};

// A tagged Rec.709 BGRA frame of one colour.
inline QMPixelBufferRef solidFrame(int width, int height, BGRA colour, bool tagged = true) {
    auto frame = QMPixelBuffer::create(width, height, kQMPixelFormatBGRA);
    fill(*frame, 0, 0, width, height, colour);
    if (tagged) {
        tagRec709(*frame);
    }
    return frame;
}

// A dark tagged frame with a bright square.
inline QMPixelBufferRef squareFrame(int width, int height, int x, int y, int side, BGRA colour = kBright) {
    auto frame = solidFrame(width, height, kDark);
    fill(*frame, x, y, side, side, colour);
    return frame;
}

// The normalised box (origin lower left) of a pixel rectangle on a frame.
inline QMObjectMatteRect visionRect(int x, int y, int width, int height, int frameWidth, int frameHeight) {
    return QMObjectMatteRect{
        static_cast<double>(x) / frameWidth, 1.0 - static_cast<double>(y + height) / frameHeight,
        static_cast<double>(width) / frameWidth, static_cast<double>(height) / frameHeight};
}

inline std::shared_ptr<const QMObjectMatteSeed> makeSeed(QMPixelBufferRef frame, QMObjectMatteRect box,
                                                         double mediaTime, std::uint64_t revision) {
    return std::make_shared<const QMObjectMatteSeed>(std::move(frame), box, mediaTime, revision);
}

inline QMObjectMatteSettings allInstancesSettings(std::string identity = "source-1") {
    QMObjectMatteSettings settings;
    settings.enabled = true;
    settings.sourceIdentity = std::move(identity);
    return settings;
}

inline QMObjectMatteSettings selectedSettings(std::shared_ptr<const QMObjectMatteSeed> seed,
                                              std::uint64_t revision, std::string identity = "source-1") {
    QMObjectMatteSettings settings = allInstancesSettings(std::move(identity));
    settings.selected = true;
    settings.selectionRevision = revision;
    settings.pointX = 0.5f;
    settings.pointY = 0.5f;
    settings.seed = std::move(seed);
    return settings;
}

// Clocks the test moves by hand.
struct ManualClocks {
    std::shared_ptr<double> host = std::make_shared<double>(100.0);
    std::shared_ptr<double> steady = std::make_shared<double>(5000.0);

    void advance(double seconds) const {
        *host += seconds;
        *steady += seconds;
    }
};

// A segmenter whose answers the test scripts: every frame has the given instance mask, and the
// tracker answers the next scripted result (or repeats the last one).
class ScriptedSegmenter final : public QMObjectMatteSegmenter {
public:
    struct Script {
        std::optional<QMObjectMatteInstanceObservation> observation;
        std::deque<std::optional<QMObjectMatteTrackResult>> trackResults;
        std::optional<QMObjectMatteTrackResult> repeatedResult;
        int trackersMade = 0;
        int trackCalls = 0;
        std::vector<QMObjectMatteRect> inputObservations;
        // Runs inside foregroundInstances, while the processor holds no configuration lock.
        std::function<void()> duringInstances;
    };

    explicit ScriptedSegmenter(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    std::optional<QMObjectMatteInstanceObservation> foregroundInstances(const QMPixelBuffer&) override {
        if (script_->duringInstances) {
            script_->duringInstances();
        }
        return script_->observation;
    }

    std::optional<QMObjectMattePlane> scaledMask(const QMObjectMatteInstanceObservation& observation,
                                                 const std::vector<std::uint32_t>& instances,
                                                 const QMPixelBuffer& frame) override {
        auto plane =
            QMObjectMattePlane::create(frame.width(), frame.height(), kQMPixelFormatOneComponent32Float);
        const auto& labels = observation.instanceMask;
        for (int y = 0; y < frame.height(); ++y) {
            auto out = plane->floatRow(y);
            const auto row = labels.byteRow(y * labels.height() / frame.height());
            for (int x = 0; x < frame.width(); ++x) {
                const std::uint32_t label = row[static_cast<std::size_t>(x * labels.width() / frame.width())];
                out[static_cast<std::size_t>(x)] =
                    std::find(instances.begin(), instances.end(), label) != instances.end() ? 1.0f : 0.0f;
            }
        }
        return plane;
    }

    std::unique_ptr<QMObjectMatteTracker> makeTracker(const QMObjectMatteRect& box) override {
        ++script_->trackersMade;
        return std::make_unique<Tracker>(script_, box);
    }

private:
    class Tracker final : public QMObjectMatteTracker {
    public:
        Tracker(std::shared_ptr<Script> script, QMObjectMatteRect box)
            : script_(std::move(script)), box_(box) {}
        std::optional<QMObjectMatteTrackResult> track(const QMPixelBuffer&) override {
            ++script_->trackCalls;
            if (!script_->trackResults.empty()) {
                auto next = script_->trackResults.front();
                script_->trackResults.pop_front();
                return next;
            }
            if (script_->repeatedResult) {
                return script_->repeatedResult;
            }
            return QMObjectMatteTrackResult{box_, 1.0f};
        }
        void setInputObservation(const QMObjectMatteRect& box) override {
            box_ = box;
            script_->inputObservations.push_back(box);
        }

    private:
        std::shared_ptr<Script> script_;
        QMObjectMatteRect box_;
    };

    std::shared_ptr<Script> script_;
};

// An 'L008' instance mask with labelled rectangles (pixel coordinates, y downwards).
struct LabelledRect {
    std::uint8_t label;
    int x;
    int y;
    int width;
    int height;
};

inline QMObjectMatteInstanceObservation observationWith(int width, int height,
                                                        const std::vector<LabelledRect>& rects) {
    QMObjectMatteInstanceObservation observation{
        *QMObjectMattePlane::create(width, height, kQMPixelFormatOneComponent8), {}};
    for (const auto& rect : rects) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            auto row = observation.instanceMask.byteRow(y);
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                row[static_cast<std::size_t>(x)] = rect.label;
            }
        }
        observation.allInstances.push_back(rect.label);
    }
    std::sort(observation.allInstances.begin(), observation.allInstances.end());
    return observation;
}

} // namespace qm_object_matte_test
