#include "QMObjectMatteOpenCVSegmenter.h"

#include "QMObjectMatteOpenCVImage.h"
#include "QMObjectMatteOpenCVTracker.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// The per-channel median of a strip along the image's four edges: the background colour.
cv::Vec3f borderMedian(const cv::Mat& lab) {
    const int strip = std::max(1, std::min(lab.cols, lab.rows) / 50);
    const int innerRows = std::max(0, lab.rows - 2 * strip);
    const int innerCols = std::max(0, lab.cols - 2 * strip);
    const auto stripPixels = static_cast<std::size_t>(lab.rows * lab.cols - innerRows * innerCols);
    std::array<std::vector<float>, 3> samples;
    for (auto& channel : samples) {
        channel.reserve(stripPixels);
    }
    for (int y = 0; y < lab.rows; ++y) {
        const bool edgeRow = y < strip || y >= lab.rows - strip;
        for (int x = 0; x < lab.cols; ++x) {
            if (!edgeRow && x >= strip && x < lab.cols - strip) {
                x = lab.cols - strip - 1;
                continue;
            }
            const cv::Vec3b pixel = lab.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c) {
                samples[static_cast<std::size_t>(c)].push_back(pixel[c]);
            }
        }
    }
    cv::Vec3f median;
    for (int c = 0; c < 3; ++c) {
        auto& values = samples[static_cast<std::size_t>(c)];
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        median[c] = *middle;
    }
    return median;
}

} // namespace

std::shared_ptr<QMObjectMatteSegmenter> QMObjectMatteSegmenter::makeDefault() {
    return std::make_shared<QMObjectMatteOpenCVSegmenter>();
}

std::optional<QMObjectMatteInstanceObservation>
QMObjectMatteOpenCVSegmenter::foregroundInstances(const QMPixelBuffer& frame) {
    const auto bgr = qm_object_matte_cv::analysisBGR(frame);
    if (!bgr || bgr->cols < 4 || bgr->rows < 4) {
        return std::nullopt;
    }
    cv::Mat lab;
    cv::cvtColor(*bgr, lab, cv::COLOR_BGR2Lab);
    const cv::Vec3f background = borderMedian(lab);

    cv::Mat distance(lab.size(), CV_8UC1);
    for (int y = 0; y < lab.rows; ++y) {
        const auto* in = lab.ptr<cv::Vec3b>(y);
        auto* out = distance.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x) {
            const float dl = in[x][0] - background[0];
            const float da = in[x][1] - background[1];
            const float db = in[x][2] - background[2];
            out[x] = cv::saturate_cast<std::uint8_t>(std::sqrt(dl * dl + da * da + db * db));
        }
    }
    cv::Mat foreground;
    const double otsu = cv::threshold(distance, foreground, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    if (otsu < minimumForegroundDistance) {
        cv::threshold(distance, foreground, minimumForegroundDistance, 255, cv::THRESH_BINARY);
    }
    cv::morphologyEx(foreground, foreground, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
    cv::morphologyEx(foreground, foreground, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));

    cv::Mat components;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(foreground, components, stats, centroids, 8, CV_32S);
    const int minimumArea = std::max(16, lab.cols * lab.rows / 2000);
    std::vector<std::pair<int, int>> kept; // (area, component)
    for (int component = 1; component < count; ++component) {
        const int area = stats.at<int>(component, cv::CC_STAT_AREA);
        if (area >= minimumArea) {
            kept.emplace_back(area, component);
        }
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    // Larger subjects get the lower labels; ties keep their image order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    if (kept.size() > static_cast<std::size_t>(maximumInstances)) {
        kept.resize(static_cast<std::size_t>(maximumInstances));
    }
    std::vector<std::uint8_t> labelOf(static_cast<std::size_t>(count), 0);
    QMObjectMatteInstanceObservation observation{
        *QMObjectMattePlane::create(lab.cols, lab.rows, kQMPixelFormatOneComponent8), {}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        labelOf[static_cast<std::size_t>(kept[i].second)] = static_cast<std::uint8_t>(i + 1);
        observation.allInstances.push_back(static_cast<std::uint32_t>(i + 1));
    }
    for (int y = 0; y < components.rows; ++y) {
        const auto* in = components.ptr<std::int32_t>(y);
        auto row = observation.instanceMask.byteRow(y);
        for (int x = 0; x < components.cols; ++x) {
            row[static_cast<std::size_t>(x)] = labelOf[static_cast<std::size_t>(in[x])];
        }
    }
    return observation;
}

std::optional<QMObjectMattePlane>
QMObjectMatteOpenCVSegmenter::scaledMask(const QMObjectMatteInstanceObservation& observation,
                                         const std::vector<std::uint32_t>& instances,
                                         const QMPixelBuffer& frame) {
    const QMObjectMattePlane& labels = observation.instanceMask;
    if (labels.pixelFormat() != kQMPixelFormatOneComponent8 || labels.width() <= 0 || labels.height() <= 0 ||
        frame.width() <= 0 || frame.height() <= 0 || instances.empty()) {
        return std::nullopt;
    }
    std::array<bool, 256> chosen{};
    for (const std::uint32_t label : instances) {
        if (label < chosen.size()) {
            chosen[label] = true;
        }
    }
    cv::Mat matte(static_cast<int>(labels.height()), static_cast<int>(labels.width()), CV_32FC1);
    for (int y = 0; y < matte.rows; ++y) {
        const auto row = labels.byteRow(y);
        if (row.empty()) {
            return std::nullopt;
        }
        auto* out = matte.ptr<float>(y);
        for (int x = 0; x < matte.cols; ++x) {
            out[x] = chosen[row[static_cast<std::size_t>(x)]] ? 1.0f : 0.0f;
        }
    }
    // A one-pixel feather hides the stair steps of the label edges.
    cv::GaussianBlur(matte, matte, cv::Size(3, 3), 0);
    cv::Mat scaled;
    if (matte.cols != frame.width() || matte.rows != frame.height()) {
        cv::resize(matte, scaled, cv::Size(frame.width(), frame.height()), 0, 0, cv::INTER_LINEAR);
    } else {
        scaled = matte;
    }
    auto plane = QMObjectMattePlane::create(frame.width(), frame.height(), kQMPixelFormatOneComponent32Float);
    if (!plane) {
        return std::nullopt;
    }
    for (int y = 0; y < scaled.rows; ++y) {
        const auto* in = scaled.ptr<float>(y);
        auto out = plane->floatRow(y);
        for (int x = 0; x < scaled.cols; ++x) {
            // Filter rounding must not turn the inside of a subject into a blend.
            const float value = in[x];
            out[static_cast<std::size_t>(x)] = value > 0.999f ? 1.0f : (value < 0.001f ? 0.0f : value);
        }
    }
    return plane;
}

std::unique_ptr<QMObjectMatteTracker>
QMObjectMatteOpenCVSegmenter::makeTracker(const QMObjectMatteRect& box) {
    return std::make_unique<QMObjectMatteOpenCVTracker>(box);
}
